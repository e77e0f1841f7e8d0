/*
 * Creates persons, register entries and statuses from typed names through the runner's checked
 * execution with bound values. createPersonOnObject chains three inserts in one transaction, and
 * commits it only after the last insert succeeds.
 */
#include "sheets/rules/PersonCreation.h"

#include <QLocale>

#include "db/Helpers.h"
#include "db/SqlRunner.h"
#include "db/Texts.h"
#include "jet/Transaction.h"
#include "sheets/rules/Currency.h"

namespace sheets {

namespace {

bool blank(const QString& text) {
    // Only the test trims; a name with blanks around it is stored with those blanks.
    return text.trimmed().isEmpty();
}

jet::Value textValue(const QString& text) {
    return jet::Value::text(text.toStdString());
}

}  // namespace

QString newPayName(const db::Texts& texts, const QDate& day) {
    return texts.text(QStringLiteral("TNS_NEWPAY")) + QLatin1Char(' ') +
           QLocale().toString(day, QLocale::ShortFormat);
}

std::int64_t createRegisteredPerson(db::SqlRunner& runner, const QString& fio) {
    if (blank(fio))
        return 0;
    if (runner.execChecked("insert into PersonList (FIO) values (:FIO);",
                           {{"FIO", textValue(fio)}}) < 0)
        return 0;
    // The new key is taken as the highest ID_PersonList after the insert, not from the insert
    // itself.
    return db::MaxID(runner, "PersonList", "ID_PersonList");
}

std::int64_t createPersonOnObject(db::SqlRunner& runner, const QString& fio, std::int64_t objectId,
                                  int defaultCurrency, const QString& postName) {
    if (blank(fio) || objectId <= 0)
        return 0;
    jet::Transaction transaction(runner.connection());
    const std::int64_t registered = createRegisteredPerson(runner, fio);
    // Every failure returns before commit(), including a refusal inside createRegisteredPerson, so
    // no part of the person is committed.
    if (registered <= 0)
        return 0;
    // This is the same fallback as newPostingStatement: a code other than 2, 3 or 4 becomes the
    // unit.
    const int currency = isKnownCurrency(defaultCurrency) ? defaultCurrency : kUnit;
    if (runner.execChecked(
            "insert into Posts (Name_Post,Commited,Active,ICurrency,NDate) values "
            "(:Name_Post,true,true,:ICurrency,Date());",
            {{"Name_Post", textValue(postName)}, {"ICurrency", jet::Value::integer(currency)}}) < 0)
        return 0;
    const std::int64_t post = db::MaxID(runner, "Posts", "ID_Post");
    // The Persons row comes last because it needs both keys read back just before it.
    if (runner.execChecked("insert into Persons (IObject,IPersonList,IPost) values "
                           "(:IObject,:IPersonList,:IPost);",
                           {{"IObject", jet::Value::integer(objectId)},
                            {"IPersonList", jet::Value::integer(registered)},
                            {"IPost", jet::Value::integer(post)}}) < 0)
        return 0;
    const std::int64_t person = db::MaxID(runner, "Persons", "ID_Person");
    transaction.commit();
    return person;
}

std::int64_t createPersonStatus(db::SqlRunner& runner, const QString& name) {
    if (blank(name))
        return 0;
    if (runner.execChecked("insert into PersonStatus (Name_PersonStatus) values (:Name);",
                           {{"Name", textValue(name)}}) < 0)
        return 0;
    return db::MaxID(runner, "PersonStatus", "ID_PersonStatus");
}

}  // namespace sheets
