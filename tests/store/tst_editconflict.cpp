// Two programs editing the same rows of one store: a save that would
// overwrite a change it has not seen is refused, naming what changed, and
// keeps what was typed; saving again then goes through.
#include "store/errors.h"
#include "store/tdmod.h"
#include "support/tempstore.h"
#include "support/testengine.h"

#include <QtTest>

#include <memory>

using namespace store;
using namespace Qt::StringLiterals;

namespace {

// A second program on the store of s: its own data module and connection.
std::unique_ptr<TDMod> secondProgram(TempStore &s)
{
    auto dm = std::make_unique<TDMod>(s.programFolder());
    dm->PrepareAlias();
    if (testengine::onServer())
        dm->setStoreLocation(testengine::locationOf(s->storePath()));
    if (!dm->OpenStore())
        return nullptr;
    return dm;
}

Table &tableOf(TDMod &dm, const QString &name)
{
    return name == u"Accounts"_s ? *dm.tbAccounts : *dm.tbOperators;
}

bool moveToKey(Table &t, const QString &key)
{
    return t.findKey(key);
}

QVariant stored(TDMod &dm, const QString &table, const QString &key, const QString &field)
{
    const QString keyField = table == u"Accounts"_s ? u"AccountNo"_s : u"UserName"_s;
    Statement q = dm.database().exec(
        u"SELECT \"%1\" FROM \"%2\" WHERE \"%3\" = ?"_s.arg(field, table, keyField), {key});
    return q.next() ? q.value(0) : QVariant();
}

// Accounts 0001 and 0002, operators Anna and Bela besides the master.
void addRows(TDMod &dm)
{
    dm.setDefaultActionsSource([] { return QList<DefaultAction>{}; });
    for (const auto &[no, name] : {std::pair{u"0001"_s, u"Bakery"_s}, {u"0002"_s, u"Butcher"_s}}) {
        dm.tbAccounts->insert();
        dm.tbAccounts->field(u"AccountNo"_s).setValue(no);
        dm.tbAccounts->field(u"Name"_s).setValue(name);
        dm.tbAccounts->field(u"TelNo"_s).setValue(u"0100"_s);
        dm.tbAccounts->post();
    }
    for (const QString &name : {u"Anna"_s, u"Bela"_s}) {
        dm.tbOperators->insert();
        dm.tbOperators->field(u"UserName"_s).setValue(name);
        dm.tbOperators->field(u"Password"_s).setValue(u"secret"_s);
        dm.tbOperators->field(u"EditRecords"_s).setValue(false);
        dm.tbOperators->post();
    }
}

} // namespace

class TestEditConflict : public QObject
{
    Q_OBJECT
private slots:
    void editsThatMeet_data();
    void editsThatMeet();
    void changeStoredAfterTheRowWasShown();
    void rowDeletedMeanwhile();
    void eventPathDuringEditDoesNotRefuse();
};

void TestEditConflict::editsThatMeet_data()
{
    QTest::addColumn<QString>("table");
    QTest::addColumn<QString>("otherKey");   // the row the other program saves
    QTest::addColumn<QString>("otherField"); // and the field it changes
    QTest::addColumn<QVariant>("otherValue");
    QTest::addColumn<QString>("typedField"); // typed here, into row one
    QTest::addColumn<QVariant>("typedValue");
    QTest::addColumn<QStringList>("changed"); // named by the refusal; empty: saved at once

    QTest::newRow("account, another field of the row")
        << u"Accounts"_s << u"0001"_s << u"TelNo"_s << QVariant(u"0199"_s) << u"Name"_s
        << QVariant(u"Bakery Ltd"_s) << QStringList{u"TelNo"_s};
    QTest::newRow("account, the same field")
        << u"Accounts"_s << u"0001"_s << u"Name"_s << QVariant(u"Old Bakery"_s) << u"Name"_s
        << QVariant(u"Bakery Ltd"_s) << QStringList{u"Name"_s};
    QTest::newRow("account, another row")
        << u"Accounts"_s << u"0002"_s << u"TelNo"_s << QVariant(u"0199"_s) << u"Name"_s
        << QVariant(u"Bakery Ltd"_s) << QStringList{};
    QTest::newRow("operator, another field of the row")
        << u"Operators"_s << u"Anna"_s << u"Password"_s << QVariant(u"changed"_s)
        << u"EditRecords"_s << QVariant(true) << QStringList{u"Password"_s};
    QTest::newRow("operator, the same field")
        << u"Operators"_s << u"Anna"_s << u"EditRecords"_s << QVariant(true) << u"EditRecords"_s
        << QVariant(true) << QStringList{u"EditRecords"_s};
    QTest::newRow("operator, saved elsewhere unchanged")
        << u"Operators"_s << u"Anna"_s << u"Password"_s << QVariant(u"secret"_s)
        << u"EditRecords"_s << QVariant(true) << QStringList{};
    QTest::newRow("operator, another row")
        << u"Operators"_s << u"Bela"_s << u"Password"_s << QVariant(u"changed"_s)
        << u"EditRecords"_s << QVariant(true) << QStringList{};
}

void TestEditConflict::editsThatMeet()
{
    QFETCH(QString, table);
    QFETCH(QString, otherKey);
    QFETCH(QString, otherField);
    QFETCH(QVariant, otherValue);
    QFETCH(QString, typedField);
    QFETCH(QVariant, typedValue);
    QFETCH(QStringList, changed);
    const QString key = table == u"Accounts"_s ? u"0001"_s : u"Anna"_s;

    TempStore s;
    addRows(s.dm());
    std::unique_ptr<TDMod> other = secondProgram(s);
    QVERIFY(other);

    Table &here = tableOf(s.dm(), table);
    Table &there = tableOf(*other, table);
    QVERIFY(moveToKey(here, key));
    here.edit();
    here.field(typedField).setValue(typedValue);
    const QVariant typed = here.field(typedField).value();

    QVERIFY(moveToKey(there, otherKey));
    there.edit();
    there.field(otherField).setValue(otherValue);
    there.post();
    const QVariant otherStored = stored(s.dm(), table, otherKey, otherField);

    if (changed.isEmpty()) {
        // Nothing this save would overwrite unseen (writing a value the row
        // already holds overwrites nothing either).
        here.post();
        QCOMPARE(here.state(), Dataset::State::Browse);
    } else {
        try {
            here.post();
            QFAIL("a save over a change it had not seen went through");
        } catch (const EEditConflict &e) {
            QCOMPARE(e.fields(), changed);
            QVERIFY(!e.rowGone());
            for (const QString &f : changed)
                QVERIFY2(e.message().contains(f), qPrintable(e.message()));
        }
        // Still editing, with the typed value; a field not typed into shows
        // the other program's value. Nothing was written.
        QCOMPARE(here.state(), Dataset::State::Edit);
        QCOMPARE(here.field(typedField).value(), typed);
        if (otherField != typedField)
            QCOMPARE(here.field(otherField).value(), otherStored);
        QCOMPARE(stored(s.dm(), table, otherKey, otherField), otherStored);
        // Seen now: the second save goes through.
        here.post();
        QCOMPARE(here.state(), Dataset::State::Browse);
    }
    QCOMPARE(here.field(typedField).value(), stored(s.dm(), table, key, typedField));
    if (otherField != typedField || otherKey != key)
        QCOMPARE(stored(s.dm(), table, otherKey, otherField), otherStored);
}

void TestEditConflict::changeStoredAfterTheRowWasShown()
{
    // Shown here, changed there, then typed into here: the typing would
    // overwrite a value this console never showed.
    TempStore s;
    addRows(s.dm());
    std::unique_ptr<TDMod> other = secondProgram(s);
    QVERIFY(other);
    Table &here = *s->tbAccounts;
    QVERIFY(here.findKey(u"0001"_s));
    QCOMPARE(here.field(u"TelNo"_s).asString(), u"0100"_s);
    QVERIFY(other->tbAccounts->findKey(u"0001"_s));
    other->tbAccounts->edit();
    other->tbAccounts->field(u"TelNo"_s).setValue(u"0199"_s);
    other->tbAccounts->post();

    here.edit();
    here.field(u"TelNo"_s).setValue(u"0123"_s);
    QVERIFY_THROWS_EXCEPTION(EEditConflict, here.post());
    QCOMPARE(here.field(u"TelNo"_s).asString(), u"0123"_s);
    QCOMPARE(stored(s.dm(), u"Accounts"_s, u"0001"_s, u"TelNo"_s).toString(), u"0199"_s);
    here.post();
    QCOMPARE(stored(s.dm(), u"Accounts"_s, u"0001"_s, u"TelNo"_s).toString(), u"0123"_s);
}

void TestEditConflict::rowDeletedMeanwhile()
{
    TempStore s;
    addRows(s.dm());
    std::unique_ptr<TDMod> other = secondProgram(s);
    QVERIFY(other);
    Table &here = *s->tbAccounts;
    const int rows = here.recordCount();
    QVERIFY(here.findKey(u"0002"_s));
    here.edit();
    here.field(u"Name"_s).setValue(u"Butcher & Son"_s);
    QVERIFY(other->tbAccounts->findKey(u"0002"_s));
    other->tbAccounts->remove();

    // Refused every time, with its own message; the typed value stays.
    QString first;
    for (int attempt = 0; attempt < 2; ++attempt) {
        try {
            here.post();
            QFAIL("a save of a deleted row went through");
        } catch (const EEditConflict &e) {
            QVERIFY(e.rowGone());
            QVERIFY(e.fields().isEmpty());
            QVERIFY(!e.message().isEmpty());
            first = e.message();
        }
        QCOMPARE(here.state(), Dataset::State::Edit);
        QCOMPARE(here.field(u"Name"_s).asString(), u"Butcher & Son"_s);
    }
    QVERIFY(!stored(s.dm(), u"Accounts"_s, u"0002"_s, u"Name"_s).isValid());
    // Cancel leaves the row that is gone.
    here.cancel();
    QCOMPARE(here.recordCount(), rows - 1);
    QVERIFY(!here.findKey(u"0002"_s));
}

void TestEditConflict::eventPathDuringEditDoesNotRefuse()
{
    TempStore s;
    addRows(s.dm());
    std::unique_ptr<TDMod> other = secondProgram(s);
    QVERIFY(other);
    Table &here = *s->tbAccounts;
    QVERIFY(here.findKey(u"0001"_s));
    here.edit();
    here.field(u"Name"_s).setValue(u"Bakery Ltd"_s);
    // Signals, a closing and an engineer come in meanwhile, through this
    // program's own event path and through the other program's.
    const QDateTime at(QDate(2026, 12, 11), QTime(10, 0));
    for (TDMod *dm : {&s.dm(), other.get()}) {
        WriteScope scope(dm->database());
        dm->database().ensureWriteLock();
        dm->events().updateAccount(u"0001"_s, AccountChange::SignalReceived, at);
        dm->events().updateAccount(u"0001"_s, AccountChange::Closed, at);
        dm->events().updateAccount(u"0001"_s, AccountChange::EngineerOnSite, at);
        dm->events().updateAccount(u"0001"_s, AccountChange::CloseExceptionRaised, at);
        scope.commit();
    }
    here.post();
    QCOMPARE(here.state(), Dataset::State::Browse);
    QCOMPARE(stored(s.dm(), u"Accounts"_s, u"0001"_s, u"Name"_s).toString(), u"Bakery Ltd"_s);
    // What the event path wrote is kept, not written back over.
    QCOMPARE(stored(s.dm(), u"Accounts"_s, u"0001"_s, u"LastSignal"_s).toString(),
             dateTimeToStored(at));
    QCOMPARE(stored(s.dm(), u"Accounts"_s, u"0001"_s, u"OCStatus"_s).toInt(), 1);
    QCOMPARE(stored(s.dm(), u"Accounts"_s, u"0001"_s, u"EngOnSite"_s).toInt(), 1);
    QCOMPARE(stored(s.dm(), u"Accounts"_s, u"0001"_s, u"CloseEX"_s).toInt(), 1);
}

QTEST_GUILESS_MAIN(TestEditConflict)
#include "tst_editconflict.moc"
