/*
 * Reads rich-text bytes into a QTextDocument. Parser scans the bytes once: braces push and pop a
 * GroupState, control words go by the group's destination to the font table, the colour table or
 * the text, and every other byte is a character. Text gathers into runs of equal CharState, and
 * each run is inserted through one cursor as it ends. Paragraph breaks are held back until more
 * content follows, so the file's last \par adds no empty block. readDocument checks for the
 * "{\rtf" start and clears the document before it runs the parser.
 */
#include "output/rtf/RtfReader.h"

#include <QColor>
#include <QHash>
#include <QList>
#include <QSet>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

#include <optional>

#include "output/rtf/RtfCodePage.h"

namespace output::rtf {

namespace {

// Where the current group's characters and words go: Skip drops them, while FontTable and
// ColorTable build the tables instead of text.
enum class Destination { Text, Skip, FontTable, ColorTable };

// Character properties, saved and restored with each group; a run is cut wherever they change.
struct CharState {
    bool bold = false;
    bool italic = false;
    bool underline = false;
    bool strike = false;
    bool hidden = false;  // \v: text not shown
    // 12 pt by default, in half-points as \fs gives it.
    int halfPoints = 24;
    int font = -1;  // -1: the document's default font
    // Indexes into colors_; for highlight, 0 means none.
    int color = 0;
    int highlight = 0;
    bool operator==(const CharState&) const = default;
};

struct ParaState {
    Qt::Alignment alignment = Qt::AlignLeft;
};

// Everything a closing brace restores, so a destination or format set inside a group ends with
// that group.
struct GroupState {
    Destination destination = Destination::Text;
    CharState chars;
    ParaState para;
    int unicodeSkip = 1;  // \ucN
};

struct FontEntry {
    QString name;
    // nullopt: bytes in this font use the document's \ansicpg page.
    std::optional<int> codePage;
};

// Destinations whose content is never text of the document.
const QSet<QByteArray>& skippedDestinations() {
    // Fields keep their result: fldinst is listed and fldrslt is not, so the value a field shows
    // is read as text.
    static const QSet<QByteArray> words = {"stylesheet",
                                           "info",
                                           "pict",
                                           "header",
                                           "headerl",
                                           "headerr",
                                           "headerf",
                                           "footer",
                                           "footerl",
                                           "footerr",
                                           "footerf",
                                           "footnote",
                                           "object",
                                           "objdata",
                                           "nonshppict",
                                           "themedata",
                                           "colorschememapping",
                                           "latentstyles",
                                           "datastore",
                                           "xmlnstbl",
                                           "listtable",
                                           "listoverridetable",
                                           "revtbl",
                                           "rsidtbl",
                                           "generator",
                                           "filetbl",
                                           "fldinst",
                                           "xe",
                                           "tc",
                                           "txe",
                                           "sp",
                                           "sn",
                                           "sv",
                                           "annotation",
                                           "atnid",
                                           "atnauthor",
                                           "atndate",
                                           "docvar",
                                           "userprops",
                                           "pgdsctbl",
                                           "mmathPr",
                                           "template",
                                           "pn",
                                           "blipuid",
                                           "shpinst",
                                           "shptxt",
                                           "do",
                                           "fchars",
                                           "lchars",
                                           "keywords",
                                           "title",
                                           "subject",
                                           "author",
                                           "operator",
                                           "comment",
                                           "doccomm",
                                           "hlinkbase",
                                           "bkmkstart",
                                           "bkmkend",
                                           "protusertbl"};
    return words;
}

bool isUnderlineOn(const QByteArray& w) {
    // Every underline style maps to a plain underline, and any of these words with a zero
    // parameter turns it off.
    static const QSet<QByteArray> words = {
        "ul",         "uld",       "uldash",     "uldashd", "uldashdd", "uldb",
        "ulhwave",    "ulldash",   "ulth",       "ulthd",   "ulthdash", "ulthdashd",
        "ulthdashdd", "ulthldash", "ululdbwave", "ulw",     "ulwave"};
    return words.contains(w);
}

// Holds all reading state. run is called once, and the document receives text only through
// cursor_, which starts at the beginning of the cleared document.
class Parser {
public:
    Parser(const QByteArray& in, QTextDocument* document) : in_(in), cursor_(document) {}

    void run() {
        // Parsing stops at the end of the data or at the brace that closes the file's group;
        // anything after that brace is ignored.
        while (pos_ < in_.size() && !finished_) {
            const char c = in_[pos_];
            if (c == '{') {
                ++pos_;
                openGroup();
                continue;
            }
            if (c == '}') {
                ++pos_;
                closeGroup();
                continue;
            }
            if (c == '\\') {
                ++pos_;
                control();
                // groupStart_ stays true only until the first token after "{", so \* counts only
                // directly after a brace.
                groupStart_ = false;
                continue;
            }
            ++pos_;
            groupStart_ = false;
            // Raw line breaks are not text in rich text; paragraphs end only through control
            // words.
            if (c == '\r' || c == '\n')
                continue;
            byteChar(static_cast<unsigned char>(c));
        }
        finish();
    }

private:
    void openGroup() {
        stack_.append(state_);
        groupStart_ = true;
        skipChars_ = 0;
    }

    void closeGroup() {
        // A font entry whose ";" is missing is still kept when its group closes.
        if (state_.destination == Destination::FontTable)
            commitFont();
        skipChars_ = 0;
        // readDocument strips the file's opening brace, so the file's closing brace arrives with
        // an empty stack.
        if (stack_.isEmpty()) {
            finished_ = true;  // the closing brace of the file
            return;
        }
        state_ = stack_.takeLast();
        groupStart_ = false;
    }

    void control() {
        if (pos_ >= in_.size())
            return;
        const char c = in_[pos_];
        // Letters make the word, an optional "-" and digits make its parameter, and one space
        // after them is a delimiter that is consumed. Example: "\fs20 x" gives the word fs with
        // parameter 20, and the text starts at x.
        if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z')) {
            const qsizetype start = pos_;
            while (pos_ < in_.size() && ((in_[pos_] >= 'a' && in_[pos_] <= 'z') ||
                                         (in_[pos_] >= 'A' && in_[pos_] <= 'Z'))) {
                ++pos_;
            }
            const QByteArray word = in_.mid(start, pos_ - start);
            bool hasParam = false;
            int param = 0;
            const qsizetype numStart = pos_;
            if (pos_ < in_.size() && in_[pos_] == '-')
                ++pos_;
            while (pos_ < in_.size() && in_[pos_] >= '0' && in_[pos_] <= '9')
                ++pos_;
            if (pos_ > numStart) {
                bool ok = false;
                param = in_.mid(numStart, pos_ - numStart).toInt(&ok);
                hasParam = ok;
                // When the digits do not parse as an int, as with "-" alone or too many digits,
                // the word has no parameter and those characters are read as text.
                if (!ok)
                    pos_ = numStart;
            }
            if (pos_ < in_.size() && in_[pos_] == ' ')
                ++pos_;
            word_(word, hasParam, param);
            return;
        }
        ++pos_;
        switch (c) {
            case '\'': {
                // With fewer than two bytes left the escape is dropped; two non-hex bytes are
                // consumed and produce nothing.
                if (pos_ + 2 > in_.size())
                    return;
                bool ok = false;
                const int b = in_.mid(pos_, 2).toInt(&ok, 16);
                pos_ += 2;
                if (ok)
                    byteChar(static_cast<unsigned char>(b));
                return;
            }
            case '*':
                // Any group marked \* right after its brace is skipped as a whole, whether or not
                // its destination is known.
                if (groupStart_)
                    state_.destination = Destination::Skip;
                return;
            case '\\':
            case '{':
            case '}':
                character(QChar(char16_t(c)));
                return;
            case '~':
                character(QChar(char16_t(0x00A0)));
                return;
            case '_':
                character(QChar(char16_t(0x2011)));
                return;
            case '-':  // optional hyphen: not shown
                if (skipChars_ > 0)
                    --skipChars_;
                return;
            case '\r':
            case '\n':
                // A backslash before a raw line break is a paragraph mark.
                if (state_.destination == Destination::Text)
                    endParagraph();
                return;
            default:
                return;
        }
    }

    void word_(const QByteArray& w, bool hasParam, int param) {
        // Checked before the fallback count and the Skip test, so the counted bytes are never read
        // as text or words.
        if (w == "bin") {
            // Binary data: skip it whatever the destination.
            if (hasParam && param > 0)
                pos_ = std::min(in_.size(), pos_ + param);
            return;
        }
        if (skipChars_ > 0 && state_.destination == Destination::Text) {
            --skipChars_;  // a control word standing as the fallback of \u
            return;
        }
        // Inside a skipped group no word changes any state, table words and \ansicpg included.
        if (state_.destination == Destination::Skip)
            return;
        if (skippedDestinations().contains(w)) {
            // Normally first in its group; a writer that puts it later still means it.
            state_.destination = Destination::Skip;
            return;
        }
        if (w == "fonttbl") {
            state_.destination = Destination::FontTable;
            return;
        }
        if (w == "colortbl") {
            state_.destination = Destination::ColorTable;
            // A new colour table replaces any earlier one.
            colors_.clear();
            resetColor();
            return;
        }
        // \ansicpg and \deff take effect wherever they appear outside skipped groups.
        if (w == "ansicpg" && hasParam) {
            ansiCodePage_ = param;
            return;
        }
        if (w == "deff" && hasParam) {
            defaultFont_ = param;
            return;
        }
        switch (state_.destination) {
            case Destination::FontTable:
                fontWord(w, hasParam, param);
                return;
            case Destination::ColorTable:
                colorWord(w, param);
                return;
            case Destination::Text:
                textWord(w, hasParam, param);
                return;
            case Destination::Skip:
                return;
        }
    }

    void fontWord(const QByteArray& w, bool hasParam, int param) {
        // \fN starts a new entry and commits the one before it, so a table without one group per
        // font still splits correctly.
        if (w == "f" && hasParam) {
            commitFont();
            fontNumber_ = param;
            fontName_.clear();
            fontCodePage_.reset();
        } else if (w == "fcharset" && hasParam) {
            // Whichever of \fcharset and \cpg comes last decides the entry's page; an unknown
            // charset clears it.
            fontCodePage_ = CodePage::fromCharset(param);
        } else if (w == "cpg" && hasParam) {
            fontCodePage_ = param;
        }
    }

    void commitFont() {
        if (fontNumber_ < 0)
            return;
        // A repeated font number replaces the earlier entry.
        fonts_.insert(fontNumber_, FontEntry{fontName_.trimmed(), fontCodePage_});
        fontNumber_ = -1;
        fontName_.clear();
        fontCodePage_.reset();
    }

    void colorWord(const QByteArray& w, int param) {
        // A component word without a parameter counts as 0.
        if (w == "red")
            red_ = param, haveColor_ = true;
        else if (w == "green")
            green_ = param, haveColor_ = true;
        else if (w == "blue")
            blue_ = param, haveColor_ = true;
    }

    void resetColor() {
        red_ = green_ = blue_ = 0;
        haveColor_ = false;
    }

    void textWord(const QByteArray& w, bool hasParam, int param) {
        // A word with no parameter or a nonzero one switches on; "\b0" switches off.
        const bool on = !hasParam || param != 0;
        CharState& ch = state_.chars;
        if (w == "par" || w == "sect" || w == "page") {
            endParagraph();
        } else if (w == "row") {
            // The last \cell of a row ends the row; the ones before it separate columns.
            if (cellsPending_ > 1) {
                // \cell only counts, and its tab is added once later text arrives, so any cells
                // still pending at \row give one tab fewer than their number. Example:
                // "a\cell\cell\cell\row" leaves 3 pending and yields "a" followed by two tabs.
                beginContent();
                for (int i = 1; i < cellsPending_; ++i)
                    appendToRun(QChar(u'\t'));
            }
            endParagraph();
        } else if (w == "cell" || w == "nestcell") {
            ++cellsPending_;
        } else if (w == "line") {
            character(QChar(char16_t(0x2028)));
        } else if (w == "tab") {
            character(QChar(u'\t'));
        } else if (w == "pard") {
            // \pard resets only paragraph properties; \plain resets the character ones.
            state_.para = ParaState{};
        } else if (w == "ql") {
            state_.para.alignment = Qt::AlignLeft;
        } else if (w == "qc") {
            state_.para.alignment = Qt::AlignHCenter;
        } else if (w == "qr") {
            state_.para.alignment = Qt::AlignRight;
        } else if (w == "qj") {
            state_.para.alignment = Qt::AlignJustify;
        } else if (w == "plain") {
            ch = CharState{};
        } else if (w == "b") {
            ch.bold = on;
        } else if (w == "i") {
            ch.italic = on;
        } else if (w == "v") {
            ch.hidden = on;
        } else if (w == "strike" || w == "striked") {
            ch.strike = on;
        } else if (w == "ulnone") {
            ch.underline = false;
        } else if (isUnderlineOn(w)) {
            ch.underline = on;
        } else if (w == "fs" && hasParam && param > 0) {
            // A size of zero or less is ignored, and the previous size is kept.
            ch.halfPoints = param;
        } else if (w == "f" && hasParam) {
            ch.font = param;
        } else if (w == "cf" && hasParam) {
            ch.color = param;
        } else if ((w == "highlight" || w == "cb" || w == "chcbpat") && hasParam) {
            ch.highlight = param;
        } else if (w == "uc" && hasParam && param >= 0) {
            state_.unicodeSkip = param;
        } else if (w == "u" && hasParam) {
            // A negative parameter stands for a unit above 32767; -3 is U+FFFD. The character is
            // added before the count is set, because otherwise it would be dropped as its own
            // fallback.
            character(QChar(char16_t(param < 0 ? param + 65536 : param)));
            skipChars_ = state_.unicodeSkip;
        } else if (w == "emdash") {
            character(QChar(char16_t(0x2014)));
        } else if (w == "endash") {
            character(QChar(char16_t(0x2013)));
        } else if (w == "lquote") {
            character(QChar(char16_t(0x2018)));
        } else if (w == "rquote") {
            character(QChar(char16_t(0x2019)));
        } else if (w == "ldblquote") {
            character(QChar(char16_t(0x201C)));
        } else if (w == "rdblquote") {
            character(QChar(char16_t(0x201D)));
        } else if (w == "bullet") {
            character(QChar(char16_t(0x2022)));
        } else if (w == "emspace" || w == "enspace" || w == "qmspace") {
            // Special-width spaces become a plain space.
            character(QChar(u' '));
        }
    }

    // The page for bytes above 0x7F. It is the current font's page from the font table, otherwise
    // \ansicpg, which is 1252 when absent. Font -1 means the \deff font.
    int codePageNow() const {
        const int font = state_.chars.font >= 0 ? state_.chars.font : defaultFont_;
        const auto it = fonts_.constFind(font);
        if (it != fonts_.constEnd() && it->codePage)
            return *it->codePage;
        return ansiCodePage_;
    }

    void byteChar(unsigned char b) {
        if (b < 0x80) {
            character(QChar(char16_t(b)));
            return;
        }
        // Font names are in the page of the font being defined, taken from its \fcharset or \cpg
        // when these come before the name.
        const int page = state_.destination == Destination::FontTable && fontCodePage_
                             ? *fontCodePage_
                             : codePageNow();
        character(CodePage(page).decode(b));
    }

    void character(QChar c) {
        switch (state_.destination) {
            case Destination::Skip:
                return;
            case Destination::FontTable:
                // In the font table, ";" ends the entry's name.
                if (c == u';')
                    commitFont();
                else
                    fontName_ += c;
                return;
            case Destination::ColorTable:
                if (c == u';') {
                    // An entry with no colour words, such as the table's leading ";", is stored as
                    // nullopt, which charFormat leaves as automatic.
                    colors_.append(haveColor_ ? std::optional<QColor>(QColor(red_, green_, blue_))
                                              : std::nullopt);
                    resetColor();
                }
                return;
            case Destination::Text:
                break;
        }
        if (skipChars_ > 0) {
            --skipChars_;
            return;
        }
        if ((c.unicode() < 0x20 && c != u'\t') || c.unicode() == 0xFFFC)
            return;  // a control character (a stray byte, \'00) or an object mark is no text
        if (state_.chars.hidden)
            return;
        // Opens the block held back by the last paragraph end before anything is appended.
        beginContent();
        // Cells ended since the last text become tabs in front of it. Example: "a\cell b" gives
        // "a", a tab, then "b".
        for (; cellsPending_ > 0; --cellsPending_)
            appendToRun(QChar(u'\t'));
        appendToRun(c);
    }

    void appendToRun(QChar c) {
        // A format change ends the run, so each inserted piece carries one format.
        if (!run_.isEmpty() && !(runState_ == state_.chars))
            flushRun();
        if (run_.isEmpty())
            runState_ = state_.chars;
        run_ += c;
    }

    QTextCharFormat charFormat(const CharState& s) const {
        QTextCharFormat f;
        f.setFontWeight(s.bold ? QFont::Bold : QFont::Normal);
        f.setFontItalic(s.italic);
        f.setFontUnderline(s.underline);
        f.setFontStrikeOut(s.strike);
        f.setFontPointSize(s.halfPoints / 2.0);
        // Font -1 resolves to the \deff font. A font missing from the table, or one without a
        // name, leaves the family unset.
        const int font = s.font >= 0 ? s.font : defaultFont_;
        const auto it = fonts_.constFind(font);
        if (it != fonts_.constEnd() && !it->name.isEmpty())
            f.setFontFamilies({it->name});
        // Colour 0 is normally the table's empty first entry, so \cf0 sets no foreground, while
        // highlight 0 always means none. Indexes out of range are ignored.
        if (s.color >= 0 && s.color < colors_.size() && colors_[s.color]) {
            f.setForeground(*colors_[s.color]);
        }
        if (s.highlight > 0 && s.highlight < colors_.size() && colors_[s.highlight]) {
            f.setBackground(*colors_[s.highlight]);
        }
        return f;
    }

    void flushRun() {
        if (run_.isEmpty())
            return;
        cursor_.insertText(run_, charFormat(runState_));
        run_.clear();
    }

    void beginContent() {
        // The block for the next paragraph is created only when it gets content or ends, so the
        // file's final \par leaves no empty block. Example: "a\par b\par" gives two blocks, not
        // three.
        if (paragraphEnded_) {
            cursor_.insertBlock();
            paragraphEnded_ = false;
        }
    }

    void endParagraph() {
        // Calling beginContent first lets consecutive \par words give empty paragraphs; "\par\par"
        // at the start makes two.
        beginContent();
        flushRun();
        cellsPending_ = 0;
        // A paragraph takes the alignment in force when it ends.
        QTextBlockFormat bf = cursor_.blockFormat();
        bf.setAlignment(state_.para.alignment);
        cursor_.setBlockFormat(bf);
        // A block that holds only its separator has length 1. Giving it the character format keeps
        // its font size, matching what the writer stores for empty paragraphs.
        if (cursor_.block().length() == 1)
            cursor_.setBlockCharFormat(charFormat(state_.chars));
        paragraphEnded_ = true;
    }

    void finish() {
        flushRun();
        // A last paragraph without \par still gets its alignment.
        if (!paragraphEnded_) {
            QTextBlockFormat bf = cursor_.blockFormat();
            bf.setAlignment(state_.para.alignment);
            cursor_.setBlockFormat(bf);
        }
    }

    // Only a reference is kept, so the bytes must outlive the parser.
    const QByteArray& in_;
    qsizetype pos_ = 0;
    QTextCursor cursor_;
    bool finished_ = false;

    QList<GroupState> stack_;
    GroupState state_;
    // True from "{" until the next token, so that \* acts only at the start of a group.
    bool groupStart_ = false;
    int skipChars_ = 0;

    // Page for bytes above 0x7F when the font gives none; \ansicpg replaces this 1252.
    int ansiCodePage_ = 1252;
    int defaultFont_ = 0;
    // Keyed by the number after \f, not by position in the table.
    QHash<int, FontEntry> fonts_;
    // -1: no font entry is being read.
    int fontNumber_ = -1;
    QString fontName_;
    // Page of the entry being read.
    std::optional<int> fontCodePage_;

    // Indexed by the \cf number; nullopt entries mean automatic.
    QList<std::optional<QColor>> colors_;
    int red_ = 0, green_ = 0, blue_ = 0;
    // Whether any component was seen since the last ";".
    bool haveColor_ = false;

    QString run_;
    CharState runState_;
    // Set by endParagraph; the next block is inserted only when needed.
    bool paragraphEnded_ = false;
    int cellsPending_ = 0;  // \cell words not yet followed by text
};

}  // namespace

bool readDocument(const QByteArray& rtf, QTextDocument* document, QString* error) {
    qsizetype start = 0;
    // A UTF-8 byte-order mark and leading whitespace are allowed before "{\rtf".
    if (rtf.startsWith("\xEF\xBB\xBF"))
        start = 3;
    while (start < rtf.size() &&
           (rtf[start] == ' ' || rtf[start] == '\r' || rtf[start] == '\n' || rtf[start] == '\t')) {
        ++start;
    }
    if (rtf.mid(start, 5) != "{\\rtf") {
        if (error)
            *error = QStringLiteral("The data is not in rich-text format.");
        return false;
    }
    // The document is cleared only once the data is accepted, so a rejected file leaves it as it
    // was.
    document->clear();
    // Skip the opening brace: the parser sees the file's group as the outermost state.
    const QByteArray body = rtf.mid(start + 1);
    Parser parser(body, document);
    parser.run();
    // Once the start is accepted, the result is true however the rest parses.
    return true;
}

}  // namespace output::rtf
