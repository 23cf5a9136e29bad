/*
 * Attaches the station's record rules to the data module's tables and keeps the pending-alarm
 * counts in step with committed changes. The constructor chains each rule after any hook already
 * installed. A new account gets its zone, user, area and handling-rule rows in one write, sized by
 * its panel model. A deleted account takes those rows and its history with it inside the same
 * delete. Before-hooks leave values in members (whether the post is an insert, the old priority,
 * the deleted priority, a saved position) that the matching after-hook reads, so each after-hook
 * relies on its before-hook having run first.
 */
#include "store/recordrules.h"

#include "localization/format.h"
#include "localization/texts.h"
#include "store/database.h"
#include "store/errors.h"
#include "core/messages.h"
#include "store/tdmod.h"

#include <QHash>
#include <QScopeGuard>

#include <iterator>

namespace store {

namespace {

// Looked up by position: a row's PanelType is an index into this array, so moving or removing an
// entry changes what every stored PanelType means.
const PanelModel kPanelModels[] = {
    {"Sterna 412", 16, 32, 2},    {"Sterna 816", 16, 32, 4},    {"Sterna 832", 32, 64, 4},
    {"Sterna 24", 24, 16, 1},     {"Sterna 48", 48, 25, 4},     {"Sterna 88", 88, 50, 8},
    {"Sterna 168", 168, 200, 16}, {"Sterna 640", 640, 500, 64}, {"Tavir 24", 24, 25, 2},
    {"Tavir 48", 48, 50, 4},      {"Tavir 88", 88, 100, 8},     {"Tavir 168", 168, 200, 16},
    {"Tavir 640", 640, 500, 64},  {"Tavir 12", 16, 8, 2},
};

// Runs extra after the hook already installed (numbering, notifications).
void chain(Table::Hook &slot, Table::Hook extra)
{
    // The earlier hook is moved into the new closure and runs first. Chaining onto an empty slot
    // leaves only extra, and chaining twice nests closures, so hooks run in the order they were
    // added.
    slot = [prev = std::move(slot), extra = std::move(extra)](Table &t) {
        if (prev)
            prev(t);
        extra(t);
    };
}

// One prepared INSERT run for many rows; values are converted as the
// table's fields store them.
class RowInserter
{
public:
    // For Zones with {AccountNo, ZoneID} this prepares INSERT INTO "Zones" ("AccountNo", "ZoneID")
    // VALUES (?, ?). Each field's definition is kept in the same order as the names, for
    // converting values in insert.
    RowInserter(Database &db, const QString &table, const QStringList &fields)
        : m_def(tableDef(table))
    {
        QStringList cols, marks;
        for (const QString &f : fields) {
            cols << QStringLiteral("\"%1\"").arg(f);
            marks << QStringLiteral("?");
            m_fields << &m_def->fields[m_def->fieldIndex(f)];
        }
        m_query = db.statement(QStringLiteral("INSERT INTO \"%1\" (%2) VALUES (%3)")
                                   .arg(m_def->name, cols.join(QStringLiteral(", ")),
                                        marks.join(QStringLiteral(", "))));
    }

    // Values must come in the order the fields were given to the constructor, since value i is
    // converted with field i's definition.
    void insert(const QVariantList &values)
    {
        QVariantList stored;
        stored.reserve(values.size());
        for (int i = 0; i < values.size(); ++i)
            stored << toStored(*m_fields[i], values[i]);
        m_query.exec(stored);
    }

private:
    Statement m_query;
    const TableDef *m_def;
    QList<const FieldDef *> m_fields;
};

// Only a table showing rows is reread, so a row being typed into or inserted is not thrown away.
void refreshIfBrowsing(Table *t)
{
    if (t->isOpen() && t->state() == Dataset::State::Browse)
        t->refresh();
}

} // namespace

// Reserves count consecutive numbers from one IDs column and returns the first. The column is
// raised by count, then read back minus count. With ActionsID at 100 and count 5 it becomes 105
// and 100 is returned, so 100 to 104 are the caller's.
int takeIds(Database &db, const QString &counter, int count)
{
    struct Texts
    {
        QString move, read;
    };
    // Built once; only these five counter names are accepted, and the names are never taken from
    // the caller into SQL.
    static const QHash<QString, Texts> texts = [] {
        QHash<QString, Texts> h;
        for (const char *c : {"ActionsID", "CommsID", "HistoryID", "PendingID", "OutboxID"}) {
            const QString name = QLatin1String(c);
            h.insert(name, {QStringLiteral("UPDATE IDs SET \"%1\" = \"%1\" + ?").arg(name),
                            QStringLiteral("SELECT \"%1\" - ? FROM IDs").arg(name)});
        }
        return h;
    }();
    const auto it = texts.constFind(counter);
    if (it == texts.cend())
        throw EStoreError(QStringLiteral("Unknown counter %1").arg(counter));
    if (count < 1)
        throw EStoreError(QStringLiteral("Cannot hand out %1 numbers").arg(count));
    WriteScope scope(db);
    try {
        db.ensureWriteLock(51, 100);
    } catch (const EEngineError &e) {
        // A store another writer holds is reported as no number to hand out; any other engine
        // failure passes up unchanged.
        if (e.isBusy())
            throw EUnableToObtainID();
        throw;
    }
    db.run(it->move, {count});
    Statement q = db.run(it->read, {count});
    if (!q.next())
        throw EUnableToObtainID();
    const int first = static_cast<int>(q.value(0).toLongLong());
    // The read statement is let go before the commit, so no result of it is still open when the
    // scope commits.
    q = Statement();
    scope.commit();
    return first;
}

const PanelModel *panelModel(int panelType)
{
    // With 14 entries, types 0 to 13 give a model; anything else gives nullptr, and callers then
    // make no detail rows and set no limits.
    if (panelType < 0 || panelType >= static_cast<int>(std::size(kPanelModels)))
        return nullptr;
    return &kPanelModels[panelType];
}

RecordRules::RecordRules(TDMod &dm) : m_dm(dm)
{
    Table &accounts = *dm.tbAccounts;
    chain(accounts.afterInsert, [this](Table &t) { tbAccountsAfterInsert(t); });
    chain(accounts.beforePost, [this](Table &t) { tbAccountsBeforePost(t); });
    chain(accounts.afterPost, [this](Table &t) { tbAccountsAfterPost(t); });
    chain(accounts.beforeDelete, [this](Table &t) { tbAccountsBeforeDelete(t); });
    chain(accounts.deleteDependents, [this](Table &t) { deleteAccountRows(t); });
    chain(accounts.afterDelete, [this](Table &t) { tbAccountsAfterDelete(t); });
    // Assigned rather than chained, so this replaces any post-error handler set earlier.
    accounts.onPostError = [this](Table &t, const EStoreError &e) {
        return tbAccountsPostError(t, e);
    };
    // The event path and supervision write these on every signal, opening
    // and closing: an account being edited meanwhile still saves.
    accounts.setUncheckedFields({QStringLiteral("LastSignal"), QStringLiteral("NoSigActioned"),
                                 QStringLiteral("OCStatus"), QStringLiteral("OpenEX"),
                                 QStringLiteral("CloseEX"), QStringLiteral("EngOnSite")});

    chain(dm.tbZones->afterInsert, [this](Table &t) { enforceRowLimit(t, &PanelModel::zones); });
    chain(dm.tbUsers->afterInsert, [this](Table &t) { enforceRowLimit(t, &PanelModel::users); });
    chain(dm.tbAreas->afterInsert, [this](Table &t) { enforceRowLimit(t, &PanelModel::areas); });

    chain(dm.tbOperators->beforeDelete, [this](Table &t) { tbOperatorsBeforeDelete(t); });
    dm.tbOperators->onPostError = [this](Table &t, const EStoreError &e) {
        return tbOperatorsPostError(t, e);
    };

    Table &pending = *dm.tbPending;
    chain(pending.beforeInsert, [this](Table &t) { tbPendingBeforeInsert(t); });
    chain(pending.beforePost, [this](Table &t) { tbPendingBeforePost(t); });
    chain(pending.afterPost, [this](Table &t) { tbPendingAfterPost(t); });
    chain(pending.beforeDelete, [this](Table &t) { tbPendingBeforeDelete(t); });
    chain(pending.afterDelete, [this](Table &t) { tbPendingAfterDelete(t); });

    // Account search shows one address line: Address1, Address2, Address3.
    dm.qryCusAccount->addCalculatedField(
        FieldDef{QStringLiteral("Address"), FieldType::Text, 200},
        [](const Query &q, const QVector<QVariant> &row) {
            // A field missing from the query counts as empty. "1 High St", "", "Town" gives "1
            // High St  Town", with the spaces kept.
            auto value = [&](const char *name) {
                const int i = q.fieldIndex(QString::fromLatin1(name));
                return i < 0 ? QString() : row.value(i).toString();
            };
            return QVariant(value("Address1") + QLatin1Char(' ') + value("Address2") +
                            QLatin1Char(' ') + value("Address3"));
        });
}

void RecordRules::tbAccountsAfterInsert(Table &t)
{
    // Panel type 0 is the first entry of the model table.
    t.field(QStringLiteral("PanelType")).setValue(0);
}

void RecordRules::tbAccountsBeforePost(Table &t)
{
    // After the post the state no longer tells an insert from an edit, so afterPost reads this
    // flag instead.
    m_newAccount = t.state() == Dataset::State::Insert;
}

void RecordRules::tbAccountsAfterPost(Table &t)
{
    // Limits stay off while the new account's rows are made, so the detail tables' afterInsert
    // hooks do not cancel rows during it.
    m_rowLimitGuard = false;
    // On again however the rows end, so a failure cannot leave limits off.
    auto guardOn = qScopeGuard([this] { m_rowLimitGuard = true; });
    if (!m_newAccount)
        return;
    m_newAccount = false;
    makeAccountRows(t.field(QStringLiteral("AccountNo")).asString(),
                    t.field(QStringLiteral("PanelType")).asInteger());
}

// Panel type 0 selects the first model. Zones are numbered 1..zones, users 0..users-1 and areas
// 1..areas. Action ids run on from the block taken, one per configured default rule. An unknown
// panel type still gets its handling rules.
void RecordRules::makeAccountRows(const QString &accountNo, int panelType)
{
    const PanelModel *model = panelModel(panelType);
    QList<DefaultAction> actions;
    if (m_defaultActions)
        actions = m_defaultActions();
    else
        qWarning("New account %s: no default handling rules are configured", qPrintable(accountNo));

    Database &db = m_dm.database();
    WriteScope scope(db);
    // The numbers come first: taking them waits for a busy store, and then
    // holds its write lock for the rows below.
    const int firstActionId =
        actions.isEmpty()
            ? 0
            : m_dm.AllocateIdBlock(QStringLiteral("ActionsID"), static_cast<int>(actions.size()));
    // Needed when there are no actions: no number was taken, so the write lock is not yet held.
    db.ensureWriteLock();
    const QString accountField = QStringLiteral("AccountNo");
    if (model) {
        auto numbered = [&](const char *table, const char *idField, int from, int count) {
            RowInserter rows(db, QString::fromLatin1(table),
                             {accountField, QString::fromLatin1(idField)});
            for (int id = from; id < from + count; ++id)
                rows.insert({accountNo, id});
        };
        numbered("Zones", "ZoneID", 1, model->zones);
        numbered("Users", "UserID", 0, model->users); // users count from 0
        numbered("Areas", "AreaID", 1, model->areas);
    }
    if (!actions.isEmpty()) {
        RowInserter rows(db, QStringLiteral("Actions"),
                         {accountField, QStringLiteral("ActionID"), QStringLiteral("EventCode"),
                          QStringLiteral("Description"), QStringLiteral("IDType"),
                          QStringLiteral("AlmPriority"), QStringLiteral("AlmAction"),
                          QStringLiteral("ResAction")});
        int id = firstActionId;
        for (const DefaultAction &a : std::as_const(actions)) {
            rows.insert({accountNo, id++, a.eventCode, a.description, a.idType, a.almPriority,
                         a.almAction, a.resAction});
        }
    }
    // Detail tables are reread only once the rows are committed, so they never show rows that a
    // rollback removes.
    db.afterCommit([this] {
        for (Table *detail : {m_dm.tbZones, m_dm.tbUsers, m_dm.tbAreas, m_dm.tbActions})
            refreshIfBrowsing(detail);
    });
    scope.commit();
}

void RecordRules::tbAccountsBeforeDelete(Table &t)
{
    Database &db = m_dm.database();
    // An account someone is editing is refused before any of its rows go.
    const qint64 rowid = t.currentRowId();
    // Taking and at once releasing the row lock only tests whether another user holds it; nothing
    // stays locked.
    if (!db.lockRow(t.def().name, rowid, &t))
        throw EEngineError(QStringLiteral("Record locked by another user."), Failure::Busy);
    db.unlockRow(t.def().name, rowid, &t);

    // Unsaved edits in the detail tables and history are dropped before their rows are deleted
    // underneath them.
    for (Table *detail : {m_dm.tbZones, m_dm.tbUsers, m_dm.tbAreas, m_dm.tbActions})
        detail->cancel();
    m_dm.tbHistory->cancel();
}

// Runs inside the account row's own delete, so the account never remains
// without its zones and rules, nor they without it.
void RecordRules::deleteAccountRows(Table &t)
{
    Database &db = m_dm.database();
    const QString accountNo = t.field(QStringLiteral("AccountNo")).asString();
    const QList<Table *> details{m_dm.tbZones, m_dm.tbUsers, m_dm.tbAreas, m_dm.tbActions};
    for (Table *detail : details) {
        db.exec(
            QStringLiteral("DELETE FROM \"%1\" WHERE \"AccountNo\" = ?").arg(detail->def().name),
            {accountNo});
    }
    // Closed first so the parameter is set on a query that is not still open from an earlier run.
    m_dm.DelHistory->close();
    m_dm.DelHistory->setParam(QStringLiteral("ANo"), accountNo);
    m_dm.DelHistory->execSql();
    // The detail list is copied into the closure, and the tables are reread only after the delete
    // commits.
    db.afterCommit([this, details] {
        for (Table *detail : details)
            refreshIfBrowsing(detail);
        refreshIfBrowsing(m_dm.tbHistory);
    });
}

void RecordRules::tbAccountsAfterDelete(Table &)
{
    m_dm.FlushAll();
}

Table::PostErrorAction RecordRules::tbAccountsPostError(Table &t, const EStoreError &e)
{
    // Only a number another account has is the operator's to mend; any
    // other failure (a store held by another program, a full disk) is told
    // in the store's own words. Either way the row stays as typed.
    bool taken = false;
    try {
        // An inserted row has no rowid yet, so -1 is compared; an edited row leaves out itself, so
        // keeping its own number is not counted.
        Statement q = m_dm.database().exec(
            QStringLiteral("SELECT COUNT(*) FROM Accounts WHERE AccountNo = ? AND rowid <> ?"),
            {t.field(QStringLiteral("AccountNo")).asString(),
             t.state() == Dataset::State::Insert ? qint64(-1) : t.currentRowId()});
        // A failing check is swallowed: the store's own message is then shown instead.
        taken = q.next() && q.value(0).toInt() > 0;
    } catch (const EStoreError &) {
    }
    core::messages().error(
        taken ? loc::text(
                    "Customer account already exists. Please use a different \r\naccount number.")
              : e.message());
    return Table::PostErrorAction::Abort;
}

// Reads the limit through a member pointer on the current account's model. Once a table holds as
// many rows as that limit allows, a further insert is cancelled. No limit applies while the guard
// is off or the panel type has no model.
void RecordRules::enforceRowLimit(Table &t, int PanelModel::*limit)
{
    if (!m_rowLimitGuard)
        return;
    const PanelModel *model =
        panelModel(m_dm.tbAccounts->field(QStringLiteral("PanelType")).asInteger());
    if (model && t.recordCount() >= model->*limit)
        t.cancel();
}

void RecordRules::tbOperatorsBeforeDelete(Table &t)
{
    // An empty current name disables the self-deletion check, so only Master rows are refused
    // then.
    const QString current = m_dm.currentOperator.name;
    if (t.field(QStringLiteral("Master")).asBoolean() ||
        (!current.isEmpty() && t.field(QStringLiteral("UserName")).asString() == current)) {
        core::messages().error(loc::text("The Master user CANNOT be deleted!"));
        throw EAbort();
    }
}

Table::PostErrorAction RecordRules::tbOperatorsPostError(Table &t, const EStoreError &e)
{
    // A name another operator has is said in the operator's language and
    // words; any other failure in the store's. The row stays as typed.
    const QString name = t.field(QStringLiteral("UserName")).asString();
    bool taken = false;
    try {
        Statement q = m_dm.database().exec(
            QStringLiteral("SELECT COUNT(*) FROM Operators WHERE UserName = ? AND rowid <> ?"),
            {name, t.state() == Dataset::State::Insert ? qint64(-1) : t.currentRowId()});
        taken = q.next() && q.value(0).toInt() > 0;
    } catch (const EStoreError &) {
    }
    core::messages().error(
        taken ? loc::format(loc::text("An operator named %s exists already. Please choose "
                                      "another name."),
                            {name})
              : e.message());
    return Table::PostErrorAction::Abort;
}

void RecordRules::tbPendingBeforeInsert(Table &t)
{
    // The position is saved only when there are rows to return to; a table with no rows leaves
    // nothing to restore.
    m_savedPending.reset();
    if (!t.isEmpty())
        m_savedPending = t.bookmark();
}

void RecordRules::tbPendingBeforePost(Table &t)
{
    // An edited row is counted under its old priority until it is posted.
    m_postedPriorityBefore = 0;
    if (t.state() == Dataset::State::Edit) {
        const int i = t.fieldIndex(QStringLiteral("Priority"));
        // The field already holds the edited value, so the old priority is read from the stored
        // record at the current position.
        m_postedPriorityBefore = t.recordAt(t.recNo()).value(i).toInt();
    }
}

void RecordRules::tbPendingAfterPost(Table &t)
{
    const int priority = t.field(QStringLiteral("Priority")).asInteger();
    const bool inserted = t.postedNewRow();
    const int before = m_postedPriorityBefore;
    if (inserted) {
        // Keep the operator's selection where it was.
        if (m_savedPending)
            t.gotoBookmark(*m_savedPending);
        m_savedPending.reset();
    }
    // Counted only once the row is committed: a rolled-back alarm never was.
    m_dm.database().afterCommit([this, priority, inserted, before] {
        if (inserted) {
            pendingRowAdded(priority);
            return;
        }
        // A change from priority 2 to 4 takes one from count 2 and adds one to count 4; an
        // unchanged priority leaves the counts alone.
        if (before != priority) {
            countPending(before, -1);
            countPending(priority, +1);
        }
        m_dm.consoleHooks().RefreshStatusAndCounts();
    });
}

void RecordRules::pendingRowAdded(int priority)
{
    countPending(priority, +1);
    m_dm.consoleHooks().RefreshStatusAndCounts();
    m_dm.consoleHooks().RestoreFromMinimised();
}

// Rows changed by another program have no known priorities, so the counts are rebuilt entirely
// rather than adjusted.
void RecordRules::pendingRowsChangedElsewhere(bool added)
{
    m_dm.CountPending();
    m_dm.consoleHooks().RefreshStatusAndCounts();
    if (added)
        m_dm.consoleHooks().RestoreFromMinimised();
}

void RecordRules::tbPendingBeforeDelete(Table &t)
{
    // Read here because after the delete the current row is a different one.
    m_deletedPriority = t.field(QStringLiteral("Priority")).asInteger();
}

void RecordRules::tbPendingAfterDelete(Table &)
{
    const int priority = m_deletedPriority;
    m_dm.database().afterCommit([this, priority] {
        countPending(priority, -1);
        m_dm.consoleHooks().RefreshStatusAndCounts();
    });
}

void RecordRules::countPending(int priority, int delta)
{
    // Only priorities 1 to 5 are counted, indexed directly by the priority; any other value
    // changes no count.
    if (priority >= 1 && priority <= 5)
        m_dm.PriorityCounts[priority] += delta;
}

} // namespace store
