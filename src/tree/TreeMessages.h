#pragma once

#include <QString>

class QWidget;

namespace tree {

// How the tree speaks to the user. The main window plugs in its own boxes
// (skinned, titled from the language file); tests plug in a recorder that
// answers the questions.
class TreeMessages {
public:
    virtual ~TreeMessages() = default;
    // A warning with an OK button only.
    virtual void warning(const QString& text) = 0;
    // An error with an OK button.
    virtual void error(const QString& text) = 0;
    // A warning with Yes and No; true only on Yes.
    virtual bool question(const QString& text) = 0;
};

// Plain Qt message boxes, modal to `parent`, with the given titles.
class BoxTreeMessages : public TreeMessages {
public:
    explicit BoxTreeMessages(QWidget* parent = nullptr,
                             QString warningTitle = QStringLiteral("Warning"),
                             QString errorTitle = QStringLiteral("Error"))
        : parent_(parent),
          warningTitle_(std::move(warningTitle)),
          errorTitle_(std::move(errorTitle)) {}

    void warning(const QString& text) override;
    void error(const QString& text) override;
    bool question(const QString& text) override;

private:
    QWidget* parent_;
    QString warningTitle_;
    QString errorTitle_;
};

}  // namespace tree
