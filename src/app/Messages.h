#pragma once

#include <QString>
#include <QStringList>
#include <functional>
#include <vector>

namespace app {

class Texts;

// The kinds of box through which the program speaks to the user.
enum class BoxKind {
    Error,
    Warning,
    Information,
    Question,
    WarningYesNo,
    WarningYesNoCancel,
    Plain
};
enum class BoxAnswer { Ok, Yes, No, Cancel };

// Shows a box and returns the button pressed. The program's own sink shows modal,
// skinned message boxes; tests put a recorder in its place.
class MessageSink {
public:
    virtual ~MessageSink() = default;
    virtual BoxAnswer show(BoxKind kind, const QString& title, const QString& text) = 0;
};

// A sink that records every box instead of showing it and answers from a script
// (No for questions when the script is empty; Cancel for a question with Cancel).
class RecordingSink : public MessageSink {
public:
    struct Box {
        BoxKind kind;
        QString title;
        QString text;
    };
    BoxAnswer show(BoxKind kind, const QString& title, const QString& text) override;

    std::vector<Box> boxes;
    std::vector<BoxAnswer> answers;  // taken from the front, one per question
    std::function<void(const Box&)> onShow;
    bool contains(BoxKind kind, const QString& textPart) const;
};

// The error, warning, information and question boxes (titles from the language file).
class Messages {
public:
    explicit Messages(const Texts& texts);

    BoxAnswer error(const QString& text) const;
    BoxAnswer warning(const QString& text) const;
    BoxAnswer info(const QString& text) const;
    // Warning icon, Yes and No, no title of its own; true only on Yes.
    bool question(const QString& text) const;
    // A warning titled "TNS_WARNING" with Yes and No; true only on Yes.
    bool warningYesNo(const QString& text) const;
    // A warning titled "TNS_WARNING" with Yes, No and Cancel; closing it is Cancel.
    BoxAnswer warningYesNoCancel(const QString& text) const;
    // The text with OK and no icon.
    void plain(const QString& text) const;

    // The sink used by every box of the process; nullptr restores the modal boxes.
    // Returns the previous sink.
    static MessageSink* setSink(MessageSink* sink);
    static MessageSink& sink();

private:
    const Texts& texts_;
};

}  // namespace app
