#pragma once

#include <gtest/gtest.h>

#include <QApplication>

// One application object for the widget tests of a program.
class QtAppEnvironment : public ::testing::Environment {
public:
    void SetUp() override {
        if (!QApplication::instance()) {
            static int argc = 1;
            static char name[] = "browse_tests";
            static char* argv[] = {name, nullptr};
            new QApplication(argc, argv);
        }
    }
};
