#pragma once

#include <QString>

namespace app {

// What one run of the program knows about its user and its money settings:
// read by the sheets, written by the login and the rates dialog. The window
// owns the one instance and hands it to the sheets through their context.
struct Session {
    QString CurrentUserName = QStringLiteral("-");
    int CurrentRole = -1;
    // The rights letters of the sheet shown last ("RAED" or a part of it).
    QString AccessCode;
    // General rates: conventional units per dollar and per euro. They belong
    // to the workstation (the layout file) and serve the amount hint only.
    double RateUSD = 25.4;
    double RateEUR = 37.5;
    // The currency of new postings: 2 dollar, 3 euro, 4 conventional unit.
    int DefaultCurrency = 4;
};

}  // namespace app
