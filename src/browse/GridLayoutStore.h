#pragma once

#include <QSettings>
#include <QString>
#include <memory>
#include <optional>

namespace browse {

// Where a grid keeps its column layout: values by property path
// ("FormPanel.TabSheetPay.PanelGridPay.GridPay.<P>.FrozenCols"). The program's layout
// store sits behind it; IniGridLayoutStore keeps the values in an INI file.
class GridLayoutStore {
public:
    virtual ~GridLayoutStore() = default;
    virtual std::optional<QString> value(const QString& path) const = 0;
    virtual void setValue(const QString& path, const QString& value) = 0;
};

// The values in one section of an INI file, one key per path.
class IniGridLayoutStore : public GridLayoutStore {
public:
    explicit IniGridLayoutStore(const QString& fileName,
                                const QString& section = QStringLiteral("Layout"));
    std::optional<QString> value(const QString& path) const override;
    void setValue(const QString& path, const QString& value) override;
    // Writes pending values to the file; false when it could not be written.
    bool sync();

private:
    QString key(const QString& path) const;
    std::unique_ptr<QSettings> settings_;
    QString section_;
};

}  // namespace browse
