/*
 * Tests transmitter records in two parts. A data-driven table runs each combination of line
 * prefix, account, monitor account, key, plain leave and interval through transmitterError and
 * normalized. A store test then inserts transmitters into a fresh store in a temporary folder and
 * checks what the store does. It checks that the store gives out ids and upper-cases the prefix,
 * that it refuses a second transmitter whose line and account only differ in case or leading
 * zeros, that it rejects the same clash through update, and that updates and removal come back
 * through forAccount and all.
 */
#include "store/errors.h"
#include "store/tdmod.h"
#include "store/transmitters.h"
#include "support/recordingmessages.h"

#include <QTemporaryDir>
#include <QtTest>

using namespace store;

class TestTransmitters : public QObject
{
    Q_OBJECT
private slots:
    void validation_data();
    void validation();
    void storedOncePerLineAndAccount();
};

// The rows mark out the accepted ranges. The line prefix may be 1 to 6 hex digits, the account 3
// to 16 and the monitor account exactly 4. The key is empty or 32, 48 or 64 hex digits, and the
// interval runs from 0 to 10080 minutes, a week.
void TestTransmitters::validation_data()
{
    QTest::addColumn<QString>("prefix");
    QTest::addColumn<QString>("account");
    QTest::addColumn<QString>("ours");
    QTest::addColumn<QString>("key");
    QTest::addColumn<bool>("plain");
    QTest::addColumn<int>("minutes");
    QTest::addColumn<bool>("valid");
    // Thirty-two hex digits, the 128-bit key; "a" also shows that lower case passes.
    const QString k128(32, QLatin1Char('a'));
    QTest::newRow("plain") << "0" << "1234" << "0001" << QString() << false << 0 << true;
    QTest::newRow("lower-case hex is taken") << "a1" << "beef01" << "0001" << k128 << true << 60 << true;
    QTest::newRow("192-bit key") << "1" << "123" << "0001" << QString(48, QLatin1Char('F')) << false << 0 << true;
    QTest::newRow("256-bit key") << "1" << "123" << "0001" << QString(64, QLatin1Char('0')) << false << 0 << true;
    QTest::newRow("key of 40 digits") << "1" << "123" << "0001" << QString(40, QLatin1Char('0')) << false << 0 << false;
    QTest::newRow("key not hex") << "1" << "123" << "0001" << QString(31, QLatin1Char('0')) + QLatin1Char('g') << false << 0 << false;
    QTest::newRow("no line prefix") << "" << "1234" << "0001" << QString() << false << 0 << false;
    QTest::newRow("line prefix of 7") << "1234567" << "1234" << "0001" << QString() << false << 0 << false;
    QTest::newRow("account of 2") << "0" << "12" << "0001" << QString() << false << 0 << false;
    QTest::newRow("account of 17") << "0" << QString(17, QLatin1Char('1')) << "0001" << QString() << false << 0 << false;
    QTest::newRow("account not hex") << "0" << "12G4" << "0001" << QString() << false << 0 << false;
    QTest::newRow("no monitor account") << "0" << "1234" << "" << QString() << false << 0 << false;
    QTest::newRow("monitor account of 3") << "0" << "1234" << "001" << QString() << false << 0 << false;
    QTest::newRow("monitor account of 5") << "0" << "1234" << "00001" << QString() << false << 0 << false;
    QTest::newRow("plain leave without a key") << "0" << "1234" << "0001" << QString() << true << 0 << true;
    QTest::newRow("negative interval") << "0" << "1234" << "0001" << QString() << false << -1 << false;
    QTest::newRow("interval over a week") << "0" << "1234" << "0001" << QString() << false << 10081 << false;
}

void TestTransmitters::validation()
{
    QFETCH(QString, prefix);
    QFETCH(QString, account);
    QFETCH(QString, ours);
    QFETCH(QString, key);
    QFETCH(bool, plain);
    QFETCH(int, minutes);
    QFETCH(bool, valid);
    // Fields in order: id, line prefix, account, monitor account, key, plain leave, supervision
    // minutes.
    const Transmitter t{0, prefix, account, ours, key, plain, minutes};
    // An empty error text means valid.
    QCOMPARE(transmitterError(t).isEmpty(), valid);
    // Without a key plain messages are all there is: no leave to keep.
    QCOMPARE(normalized(t).acceptPlain, plain && !key.isEmpty());
}

void TestTransmitters::storedOncePerLineAndAccount()
{
    QTemporaryDir program;
    RecordingMessages sink;
    // The store lives in the temporary folder, so each run starts with no transmitters.
    TDMod dm(program.path());
    QVERIFY(dm.OpenStore());
    TransmitterStore store(dm.database());

    Transmitter a{0, QStringLiteral("a"), QStringLiteral("beef"), QStringLiteral("0001"),
                  QString(32, QLatin1Char('c')), true, 30};
    // insert writes back into a, so a.id and a.linePrefix are read from the caller's copy
    // afterwards.
    store.insert(a);
    QVERIFY(a.id > 0);
    // The prefix is stored upper-cased, so "a" comes back as "A".
    QCOMPARE(a.linePrefix, QStringLiteral("A"));
    Transmitter b{0, QStringLiteral("B"), QStringLiteral("BEEF"), QStringLiteral("0002"), {}, false, 0};
    store.insert(b);
    QVERIFY(b.id != a.id);

    // The same line and account again, however written (case, leading
    // zeros: the receiver reads them as numbers), is refused, nothing changes.
    for (const auto &[prefix, account] : {std::pair{"A", "Beef"}, std::pair{"0A", "BEEF"},
                                          std::pair{"00a", "0000beef"}}) {
        Transmitter twin{0, QString::fromLatin1(prefix), QString::fromLatin1(account),
                         QStringLiteral("0003"), {}, false, 0};
        // Each twin compares equal to a once case and leading zeros are dropped, e.g.
        // "00a"/"0000beef" against "A"/"BEEF"; the differing monitor account does not help.
        QVERIFY_THROWS_EXCEPTION(ETransmitterTaken, store.insert(twin));
    }
    QCOMPARE(store.all().size(), 2);
    // Nor may an edit make one the twin of another.
    Transmitter edited = b;
    // "0a" makes b's line and account those of a, since "BEEF" is already b's account.
    edited.linePrefix = QStringLiteral("0a");
    QVERIFY_THROWS_EXCEPTION(ETransmitterTaken, store.update(edited));
    QCOMPARE(store.all().size(), 2);
    // Leading zeros go, an all-zero prefix stays a single "0", and '#' joins line and account.
    QCOMPARE(transmitterIdentity(QStringLiteral("000"), QStringLiteral("0123")), QStringLiteral("0#123"));

    // Only a has monitor account "0001"; b's is "0002".
    QCOMPARE(store.forAccount(QStringLiteral("0001")), QList<Transmitter>{a});
    // a kept its plain leave because it has a key.
    QVERIFY(a.acceptPlain);
    a.acceptPlain = false;
    store.update(a);
    QCOMPARE(store.forAccount(QStringLiteral("0001")), QList<Transmitter>{a});
    a.superviseMins = 90;
    // With the key gone, the stored record must still equal a as given, so the comparison below
    // checks that the update stored the cleared key.
    a.aesKey.clear();
    store.update(a);
    QCOMPARE(store.forAccount(QStringLiteral("0001")), QList<Transmitter>{a});
    // After removal only b is left; its id is unchanged by the refused update.
    store.remove(a.id);
    QCOMPARE(store.all(), QList<Transmitter>{b});
}

QTEST_GUILESS_MAIN(TestTransmitters)
#include "tst_transmitters.moc"
