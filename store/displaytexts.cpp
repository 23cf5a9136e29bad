/*
 * Turns the stored codes of coded fields into display texts and puts them on the module's
 * datasets. Each text function subtracts its first code from the value and takes that entry of a
 * fixed list, translated through loc::text; panel types take the name of the model panelModel
 * finds instead. installDisplayTexts wraps each function in a callback that first reads the stored
 * value as an int.
 */
#include "store/displaytexts.h"

#include "localization/texts.h"
#include "store/recordrules.h"
#include "store/tdmod.h"

namespace store {

namespace {

QString pick(int value, int first, std::initializer_list<const char *> texts)
{
    // The index counts from the list's first code: PriorityText(3) gives i = 2, "Medium";
    // PriorityText(0) gives -1 and PriorityText(6) gives 5, both outside the five texts, so both
    // show as empty text.
    const int i = value - first;
    if (i < 0 || i >= static_cast<int>(texts.size()))
        return {};
    return loc::text(texts.begin()[i]);
}

// A stored value as the code it stands for; unset reads as 0.
int code(const QVariant &stored)
{
    // A null or non-numeric value fails the conversion and reads as 0, which shows as empty text
    // for lists starting at 1 (Priority, EventType) but as "Ignore", "No", "Pending" or "Logged"
    // for those starting at 0.
    bool ok = false;
    const int v = stored.toInt(&ok);
    return ok ? v : 0;
}

void show(Dataset *ds, const char *field, QString (*text)(int))
{
    // The lambda holds only the function pointer, so each field's callback is independent of the
    // others.
    ds->setDisplayText(QString::fromLatin1(field),
                       [text](const QVariant &stored) { return text(code(stored)); });
}

} // namespace

QString PriorityText(int value)
{
    return pick(value, 1, {"Very High", "High", "Medium", "Low", "Invalid"});
}

QString ActionText(int value)
{
    return pick(value, 0, {"Ignore", "Log", "Prompt"});
}

QString EmailText(int value)
{
    return pick(value, 0, {"No", "Yes"});
}

QString EventTypeText(int value)
{
    return pick(value, 1, {"Alarm", "Opened", "Restore", "Closed"});
}

QString OutboxStatusText(int value)
{
    return pick(value, 0, {"Pending", "Sent", "Failed", "Sending"});
}

QString OpActionText(int value)
{
    return pick(value, 0, {"Logged", "Actioned", "Cancelled"});
}

QString PanelTypeText(int value)
{
    // An unknown model code gives nullptr and so empty text; a model's name goes out as it is, not
    // through loc::text.
    const PanelModel *model = panelModel(value);
    return model ? QString::fromLatin1(model->name) : QString();
}

void installDisplayTexts(TDMod &dm)
{
    show(dm.tbPending, "Priority", PriorityText);
    show(dm.tbPending, "EventType", EventTypeText);
    show(dm.tbActions, "AlmPriority", PriorityText);
    show(dm.tbActions, "AlmAction", ActionText);
    show(dm.tbActions, "ResAction", ActionText);
    show(dm.tbActions, "AlmEmail", EmailText);
    show(dm.tbActions, "ResEmail", EmailText);
    show(dm.tbOutbox, "Status", OutboxStatusText);
    show(dm.tbHistory, "OpAction", OpActionText);
    // The table and the query over History are separate datasets, so each needs its own texts.
    show(dm.qryHistory, "OpAction", OpActionText);
    show(dm.tbAccounts, "PanelType", PanelTypeText);
    show(dm.qryAccounts, "PanelType", PanelTypeText);
    show(dm.qryCusAccount, "PanelType", PanelTypeText);
}

} // namespace store
