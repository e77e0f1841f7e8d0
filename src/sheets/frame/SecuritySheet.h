#pragma once

#include <memory>

#include "app/Sheet.h"

class QLineEdit;
class QWidget;

namespace sheets {

// The administrator's login and password (the security sheet): Apply stores them,
// an empty password removes the administrator after a question.
class SecuritySheet : public app::Sheet {
    Q_OBJECT
public:
    SecuritySheet(app::SheetContext& context, QWidget* page);

    Q_INVOKABLE void btnSecurityApplyClick();

    QLineEdit* editSecurityLogin = nullptr;
    QLineEdit* editSecurityPassword = nullptr;
};

std::unique_ptr<app::Sheet> makeSecuritySheet(app::SheetContext& context, QWidget* page);

}  // namespace sheets
