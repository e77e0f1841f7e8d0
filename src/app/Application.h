#pragma once

#include <QApplication>

namespace app {

// The program's application object. Its notify() is the last resort of the error
// boundary: an exception that a handler let escape into the event loop ends only the
// action that raised it (shown or dropped like any other), never the program.
class MarvolinApplication : public QApplication {
    Q_OBJECT
public:
    MarvolinApplication(int& argc, char** argv);
    bool notify(QObject* receiver, QEvent* event) override;
};

}  // namespace app
