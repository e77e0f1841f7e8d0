#pragma once

#include <QString>
#include <QStringList>
#include <functional>
#include <map>
#include <optional>

namespace app {

// The window layout kept between runs in the layout file ("Marvolin3.ini"): a list of
// property paths ("TreePanel.<P>.Width", "labUSD.<P>.Caption", ...) with their values.
// A path is bound to the control it describes by a getter and a setter; a path that is
// listed but not bound (its sheet is not built yet) keeps the value read from the file,
// so writing the file never loses it.
class LayoutStore {
public:
    using Getter = std::function<QString()>;
    using Setter = std::function<void(const QString&)>;

    static constexpr const char* kSection = "MainForm";

    // Adds a path to the list (in order; a path already listed keeps its place).
    void addPath(const QString& path);
    void bind(const QString& path, Getter get, Setter set);
    const QStringList& paths() const { return paths_; }
    bool isBound(const QString& path) const;

    // Reads the file and applies every value found to its bound control. A missing or
    // damaged file changes nothing and returns false (the controls keep their defaults).
    bool load(const QString& fileName);
    // Runs the before-save hook, then writes every listed path that has a value.
    // The file is replaced as a whole (written beside it, then renamed).
    bool save(const QString& fileName);

    // The value the store holds for a path: the bound control's current value, else the
    // value read from the file.
    std::optional<QString> value(const QString& path) const;
    // Sets the stored value of an unbound path (bound paths are set on their control).
    void setValue(const QString& path, const QString& value);

    std::function<void()> beforeSave;

    // Parses the text of a layout file; nothing when it is damaged.
    static std::optional<std::map<QString, QString>> parse(const QByteArray& data);

private:
    struct Binding {
        Getter get;
        Setter set;
    };
    QStringList paths_;
    std::map<QString, Binding> bindings_;
    std::map<QString, QString> stored_;
};

}  // namespace app
