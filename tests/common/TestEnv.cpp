// Gives every test program the folders of the build and of the sources, and
// the offscreen window platform for widget tests, unless the caller set them.
#include <cstdlib>

namespace {

void setDefault(const char* name, const char* value) {
#ifdef _WIN32
    if (!std::getenv(name))
        _putenv_s(name, value);
#else
    setenv(name, value, 0);
#endif
}

struct TestEnvironment {
    TestEnvironment() {
        setDefault("MARVOLIN_BIN_DIR", MARVOLIN_TEST_BIN_DIR);
        setDefault("MARVOLIN_SOURCE_DIR", MARVOLIN_TEST_SOURCE_DIR);
#ifdef MARVOLIN_GUI_TEST
        setDefault("QT_QPA_PLATFORM", "offscreen");
#endif
    }
};

const TestEnvironment environment;

}  // namespace
