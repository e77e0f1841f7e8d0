#pragma once

#include <QString>
#include <stdexcept>

namespace report {

// A report that cannot be made from what the user chose (nothing marked, mixed
// currencies): the key of the text the error box shows. Nothing was shown or written.
class ReportRefused : public std::runtime_error {
public:
    explicit ReportRefused(const QString& key) : std::runtime_error(key.toStdString()), key_(key) {}
    const QString& key() const { return key_; }

private:
    QString key_;
};

}  // namespace report
