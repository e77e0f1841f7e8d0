// The one QApplication of the output window tests.
#include <gtest/gtest.h>

#include <QApplication>

namespace {

// Makes one QApplication before the first test when none exists yet.
class QtAppEnvironment : public ::testing::Environment {
public:
    void SetUp() override {
        if (!QApplication::instance()) {
            // argc and argv are static because QApplication keeps references to them for its whole
            // life, so locals would dangle after SetUp returns.
            static int argc = 1;
            static char name[] = "output_window_tests";
            static char* argv[] = {name, nullptr};
            new QApplication(argc, argv);
        }
    }
};

::testing::Environment* const qtEnvironment =
    ::testing::AddGlobalTestEnvironment(new QtAppEnvironment);

}  // namespace
