/*
 * Applies a language module's window definitions to live Qt windows and ties a TLocalizer to the
 * application. translateWindow maps the window's class chain to form names and resolves each
 * stored component path to an object or one item of a collection. It writes a text only when the
 * value shown now is one of the item's known texts, so texts the program set itself stay. A global
 * generation counter, stamped on each translated window, lets ShowWatcher translate windows first
 * shown after a switch. attach installs the switch and error callbacks, and BuildLanguageMenu adds
 * one checkable entry per language.
 */
#include "localization/ui/localizerui.h"

#include "localization/langnames.h"
#include "localization/texts.h"

#include <QAbstractItemView>
#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QComboBox>
#include <QEvent>
#include <QListWidget>
#include <QMainWindow>
#include <QMenu>
#include <QMessageBox>
#include <QMetaProperty>
#include <QPointer>
#include <QLibraryInfo>
#include <QTabWidget>
#include <QTranslator>

namespace loc::ui {

namespace {

// A dynamic property on each translated window, holding the generation it was translated at.
const char *const AppliedProperty = "quorvelLocGeneration";

// Which translation pass a window has seen; a window shown later with an
// older mark is translated when it first appears.
int generation = 0;

bool isLibraryClass(const QMetaObject *mo)
{
    // The walk up a class chain stops at the first class whose name starts with 'Q'.
    return mo->className()[0] == 'Q';
}

// The named objects of a window in depth-first order, the first of each
// name winning; other windows inside it (dialogs) are left to themselves.
class NameIndex
{
public:
    explicit NameIndex(QObject *window) : m_window(window) {}

    // The index is built on the first lookup only, so a window whose entries all address itself
    // never walks its children.
    QObject *find(const QString &name)
    {
        if (!m_built) {
            collect(m_window);
            m_built = true;
        }
        return m_names.value(name);
    }

private:
    void collect(QObject *o)
    {
        for (QObject *child : o->children()) {
            // A child window is skipped together with its whole subtree. Menus are windows in Qt
            // but are kept as part of this window.
            if (auto *w = qobject_cast<QWidget *>(child); w && w->isWindow() && !qobject_cast<QMenu *>(w))
                continue;
            const QString n = child->objectName();
            // In this preorder walk, an object deep under an earlier child wins over a same-named
            // object under a later child.
            if (!n.isEmpty() && !m_names.contains(n))
                m_names.insert(n, child);
            collect(child);
        }
    }

    QObject *m_window;
    bool m_built = false;
    QHash<QString, QObject *> m_names;
};

// A component entry resolved: an object, or one item of a collection of it.
struct Target
{
    QObject *object = nullptr;
    // Set by a segment such as "Columns[3]"; empty with index -1 means no collection.
    QString collection;
    int index = -1;
    QString prefix; // segments that did not name an object
};

QObject *objectProperty(QObject *o, const QString &name)
{
    const QMetaObject *mo = o->metaObject();
    // Only declared properties are found; dynamic properties are not in the meta object.
    const int i = mo->indexOfProperty(name.toLatin1().constData());
    if (i < 0)
        return nullptr;
    const QMetaProperty p = mo->property(i);
    // A property of any other type, such as a string, gives nullptr, so the segment counts as not
    // naming an object.
    if (!(p.metaType().flags() & QMetaType::PointerToQObject))
        return nullptr;
    return p.read(o).value<QObject *>();
}

QStringList segments(const QString &path)
{
    // QString::split on an empty string would give one empty segment; an empty path here gives
    // none.
    return path.isEmpty() ? QStringList() : path.split(QLatin1Char('.'));
}

// "Columns[3]" -> ("Columns", 3).
bool indexed(const QString &segment, QString *name, int *index)
{
    const qsizetype open = segment.indexOf(QLatin1Char('['));
    // open <= 0 rejects both a segment starting with '[' and one without it. "Columns[x]" fails
    // toInt and is then treated as a plain name.
    if (open <= 0 || !segment.endsWith(QLatin1Char(']')))
        return false;
    bool ok = false;
    *index = segment.mid(open + 1, segment.size() - open - 2).toInt(&ok);
    *name = segment.left(open);
    return ok;
}

Target resolve(QWidget *window, NameIndex &names, const QString &component)
{
    Target t;
    t.object = window;
    const QStringList parts = segments(component);
    for (qsizetype i = 0; i < parts.size(); ++i) {
        const QString &part = parts[i];
        QString name;
        int index = -1;
        // Only the first indexed segment becomes the collection; after it, no segment is looked up
        // as an object.
        if (t.collection.isEmpty() && indexed(part, &name, &index)) {
            t.collection = name;
            t.index = index;
            continue;
        }
        QObject *next = nullptr;
        if (t.collection.isEmpty()) {
            // The first segment is looked up across the whole window through the name index. Later
            // ones are searched only below the object reached, where findChild looks at all
            // descendants.
            next = i == 0 ? names.find(part) : t.object->findChild<QObject *>(part);
            if (!next)
                next = objectProperty(t.object, part);
        }
        if (!next) {
            // The remaining segments, starting at the first one that names no object, become a
            // prefix of the property path. For example, "grid.Header", where Header is neither a
            // child nor an object property, gives object grid and prefix "Header".
            t.prefix = parts.mid(i).join(QLatin1Char('.'));
            break;
        }
        t.object = next;
    }
    // prefix equals the whole component only when the very first segment failed, and then the
    // entry is skipped. An indexed first segment such as "Columns[2]" keeps the window as the
    // object.
    if (parts.size() > 0 && t.object == window && t.collection.isEmpty() && !t.prefix.isEmpty() &&
        t.prefix == component)
        t.object = nullptr; // the named component is not in this window
    return t;
}

// Knows every text an item has shown: its value in each language loaded.
class Known
{
public:
    explicit Known(const TLocStorage &store) : m_store(store) {}
    // True when current equals the item's text in any assigned column. With line, it compares that
    // line of the text after splitting on CRLF. An id the store does not hold is never known, so
    // nothing is overwritten for it.
    bool operator()(quint32 id, const QString &current, int line = -1) const
    {
        const TLocProperty *p = m_store.propertyById(id);
        if (!p)
            return false;
        for (int c = 0; c < m_store.columnCount(); ++c) {
            const TLocValue &v = p->value(c);
            if (!v.assigned)
                continue;
            if (line < 0 ? v.text == current
                         : v.text.split(QStringLiteral("\r\n")).value(line) == current)
                return true;
        }
        return false;
    }

private:
    const TLocStorage &m_store;
};

// The Qt property a stored property path stands for on o.
QByteArray qtProperty(const QObject *o, const QString &path)
{
    // Stored names map to Qt properties tried in order, and the first one the object has wins. A
    // listed name with no match gives an empty name, without falling back to the stored name
    // itself.
    static const QHash<QString, QList<QByteArray>> aliases = {
        {QStringLiteral("Caption"), {"text", "title", "windowTitle"}},
        {QStringLiteral("Hint"), {"toolTip"}},
        {QStringLiteral("TextHint"), {"placeholderText"}},
        {QStringLiteral("Text"), {"text", "plainText"}},
    };
    const QMetaObject *mo = o->metaObject();
    const auto it = aliases.constFind(path);
    if (it != aliases.cend()) {
        for (const QByteArray &name : *it)
            if (mo->indexOfProperty(name.constData()) >= 0)
                return name;
        return {};
    }
    const QByteArray name = path.toLatin1();
    // Any other path is used as a Qt property of the same name, if the object has one.
    return mo->indexOfProperty(name.constData()) >= 0 ? name : QByteArray();
}

bool setItems(QObject *o, const TResProperty &p, const Known &known)
{
    // The stored text holds one item per line, separated by CRLF.
    const QStringList lines = p.text.split(QStringLiteral("\r\n"));
    bool any = false;
    auto each = [&](int count, auto text, auto set) {
        // Only items present in both the widget and the text are touched; extra lines or extra
        // items are left alone.
        for (int i = 0; i < count && i < lines.size(); ++i) {
            const QString current = text(i);
            // Each item is checked against the same line of the known texts, so an item the
            // program renamed is kept.
            if (current != lines[i] && known(p.id, current, i)) {
                set(i, lines[i]);
                any = true;
            }
        }
    };
    // Only combo boxes and list widgets are handled; any other object returns false.
    if (auto *box = qobject_cast<QComboBox *>(o))
        each(box->count(), [box](int i) { return box->itemText(i); },
             [box](int i, const QString &s) { box->setItemText(i, s); });
    else if (auto *list = qobject_cast<QListWidget *>(o))
        each(list->count(), [list](int i) { return list->item(i)->text(); },
             [list](int i, const QString &s) { list->item(i)->setText(s); });
    return any;
}

bool setCollectionItem(const Target &t, const QString &path, const TResProperty &p, const Known &known)
{
    if (t.index < 0)
        return false; // a crafted path: skipped as one beyond the collection
    if (t.collection == QLatin1String("Columns")) {
        auto *view = qobject_cast<QAbstractItemView *>(t.object);
        QAbstractItemModel *model = view ? view->model() : nullptr;
        if (!model || t.index >= model->columnCount())
            return false; // beyond the collection: skipped
        const QString current = model->headerData(t.index, Qt::Horizontal).toString();
        // setHeaderData may refuse to change the title. The signal below then makes views ask for
        // it again, and it is also sent when the title already matched.
        if (current != p.text && known(p.id, current) &&
            model->setHeaderData(t.index, Qt::Horizontal, p.text))
            return true;
        // Titles the model looks up itself are asked for again.
        emit model->headerDataChanged(Qt::Horizontal, t.index, t.index);
        return false;
    }
    if (t.collection == QLatin1String("Tabs")) {
        auto *tabs = qobject_cast<QTabWidget *>(t.object);
        if (!tabs || t.index >= tabs->count())
            return false;
        // A tab is set only for the paths Caption and Hint; any other path on a tab sets nothing.
        if (path == QLatin1String("Caption") && tabs->tabText(t.index) != p.text &&
            known(p.id, tabs->tabText(t.index))) {
            tabs->setTabText(t.index, p.text);
            return true;
        }
        if (path == QLatin1String("Hint") && tabs->tabToolTip(t.index) != p.text &&
            known(p.id, tabs->tabToolTip(t.index))) {
            tabs->setTabToolTip(t.index, p.text);
            return true;
        }
        return false;
    }
    if (t.collection == QLatin1String("Items")) {
        // Unlike Items.Strings, one indexed item is replaced whole and compared with the known
        // texts without a line number.
        if (auto *box = qobject_cast<QComboBox *>(t.object); box && t.index < box->count() &&
                                                              known(p.id, box->itemText(t.index))) {
            box->setItemText(t.index, p.text);
            return true;
        }
        if (auto *list = qobject_cast<QListWidget *>(t.object); list && t.index < list->count() &&
                                                                known(p.id, list->item(t.index)->text())) {
            list->item(t.index)->setText(p.text);
            return true;
        }
    }
    return false;
}

bool setProperty(QObject *o, const QString &path, const TResProperty &p, const Known &known)
{
    // These two paths address all items of the object at once.
    if (path == QLatin1String("Items.Strings") || path == QLatin1String("Lines.Strings"))
        return setItems(o, p, known);
    const QByteArray name = qtProperty(o, path);
    if (name.isEmpty())
        return false; // a property this object does not have
    const QVariant current = o->property(name.constData());
    switch (p.type) {
    // Numbers are written without the known-text check, which only compares text.
    case TLocValueType::Integer:
        return o->setProperty(name.constData(), p.text.toInt());
    case TLocValueType::Float:
        return o->setProperty(name.constData(), p.text.toDouble());
    case TLocValueType::None:
        return false;
    case TLocValueType::Lines:
        // A string-list property takes the lines whole when they differ from the current list. Any
        // other property type falls through and is handled as one text.
        if (current.metaType().id() == QMetaType::QStringList) {
            const QStringList lines = p.text.split(QStringLiteral("\r\n"));
            return current.toStringList() != lines && o->setProperty(name.constData(), lines);
        }
        [[fallthrough]];
    case TLocValueType::Text: {
        const QString now = current.toString();
        // A text the store does not know was set by the program, so it is kept.
        if (now == p.text || !known(p.id, now))
            return false;
        return o->setProperty(name.constData(), p.text);
    }
    }
    return false;
}

} // namespace

QString formName(const char *className)
{
    // For example, "ns::TMainForm" becomes "TMainForm" after the last ':' and "MainForm" after
    // dropping the first character; a name without ':' just loses its first character.
    QString name = QString::fromLatin1(className);
    name = name.mid(name.lastIndexOf(QLatin1Char(':')) + 1);
    return name.mid(1);
}

int translateWindow(QWidget *window, const TResModule &module, const TLocStorage &store)
{
    QStringList forms;
    // prepend puts base-class forms first, so the most derived class's definitions are applied
    // last and override them. For example, TOptionsDlg deriving from TBaseDlg deriving from
    // QDialog gives BaseDlg, then OptionsDlg.
    for (const QMetaObject *mo = window->metaObject(); mo && !isLibraryClass(mo); mo = mo->superClass())
        forms.prepend(formName(mo->className()));
    // One name index and one Known are shared by all forms of the window, so the index is built at
    // most once.
    NameIndex names(window);
    const Known known(store);
    int set = 0;
    for (const QString &form : std::as_const(forms)) {
        const auto it = module.forms.constFind(form);
        if (it == module.forms.cend())
            continue;
        for (const TResProperty &p : *it) {
            // An empty component means the window itself, with no collection or prefix.
            const Target t = p.component.isEmpty() ? Target{window, {}, -1, {}} : resolve(window, names, p.component);
            if (!t.object)
                continue;
            const QString path = t.prefix.isEmpty() ? p.path : t.prefix + QLatin1Char('.') + p.path;
            const bool done = t.collection.isEmpty() ? setProperty(t.object, path, p, known)
                                                     : setCollectionItem(t, path, p, known);
            // Counts only properties actually changed; entries that were skipped or already
            // matched do not count.
            set += done ? 1 : 0;
        }
    }
    // Stamped even when nothing changed, so ShowWatcher does not translate the window again in
    // this generation.
    window->setProperty(AppliedProperty, generation);
    return set;
}

namespace {

QList<QWidget *> openWindows()
{
    QList<QWidget *> windows;
    // Menus and the desktop widget are top-level widgets, but they have no window definitions.
    for (QWidget *w : QApplication::topLevelWidgets())
        if (!qobject_cast<QMenu *>(w) && w->windowType() != Qt::Desktop)
            windows.append(w);
    return windows;
}

QWidget *mainWindow()
{
    // May return nullptr, in which case the message box has no parent.
    for (QWidget *w : QApplication::topLevelWidgets())
        if (qobject_cast<QMainWindow *>(w) && !w->parentWidget())
            return w;
    return nullptr;
}

// Translates windows that appear after a switch from the module in use.
class ShowWatcher : public QObject
{
public:
    // Parented to the localizer, so it is destroyed together with it.
    explicit ShowWatcher(TLocalizer &l) : QObject(&l), m_localizer(l) {}

    bool eventFilter(QObject *o, QEvent *e) override
    {
        // Every path returns false, so each event still reaches its target unchanged.
        if (e->type() != QEvent::Show || !o->isWidgetType())
            return false;
        auto *w = static_cast<QWidget *>(o);
        if (!w->isWindow() || qobject_cast<QMenu *>(w))
            return false;
        const QVariant mark = w->property(AppliedProperty);
        // Windows made in the program's own language already show its texts.
        if (mark.isValid() ? mark.toInt() != generation : !m_localizer.moduleInUse().isProgram())
            translateWindow(w, m_localizer.moduleInUse(), m_localizer.store());
        return false;
    }

private:
    TLocalizer &m_localizer;
};

// The toolkit's own texts (standard buttons, file dialogs, print preview)
// follow the language through the toolkit's translation of it, when the
// system has one; the native language needs none.
void useToolkitTranslation(quint16 language, quint16 native)
{
    // QPointer becomes null if the translator is deleted elsewhere, such as together with the
    // application.
    static QPointer<QTranslator> installed;
    static quint16 installedLanguage = 0;
    if (installed && installedLanguage == language)
        return;
    if (installed) {
        QCoreApplication::removeTranslator(installed);
        delete installed;
    }
    // Cleared before loading, so a failed load leaves no language recorded and the next call tries
    // again.
    installedLanguage = 0;
    if (language == native)
        return;
    auto *t = new QTranslator(QCoreApplication::instance());
    // Looks for the qtbase translation of the language's locale in Qt's translations folder.
    if (!t->load(languageLocale(language), QStringLiteral("qtbase"), QStringLiteral("_"),
                 QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        delete t;
        return;
    }
    QCoreApplication::installTranslator(t);
    installed = t;
    installedLanguage = language;
}

} // namespace

void attach(TLocalizer &localizer)
{
    // Without an application object there is nowhere to show a message, so the error is dropped.
    localizer.reportError = [](const QString &message) {
        if (!QApplication::instance())
            return;
        QMessageBox::critical(mainWindow(), loc::text("Localizer Error"), message);
    };
    TLocalizer *l = &localizer;
    localizer.translateOpenWindows = [l] {
        if (!QApplication::instance())
            return;
        // Raising generation puts every stamped window, including hidden ones, out of date, so
        // ShowWatcher translates each one when it next appears.
        ++generation;
        useToolkitTranslation(l->currentLanguage(), l->nativeLanguage());
        // A translator installed or removed posts a language change to every
        // window; they are taken now, before the window definitions below.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LanguageChange);
        const QList<QWidget *> windows = openWindows();
        // Windows that assemble texts of their own set them again; a window
        // passes the event on to everything inside it. The window definitions
        // come after, since standard dialog buttons reset their captions on
        // this event.
        for (QWidget *w : windows) {
            // Only windows without a parent are sent the event here.
            if (w->parentWidget())
                continue;
            QEvent change(QEvent::LanguageChange);
            QCoreApplication::sendEvent(w, &change);
        }
        // Every open window, with or without a parent, then gets the window definitions.
        for (QWidget *w : windows)
            translateWindow(w, l->moduleInUse(), l->store());
    };
    if (QCoreApplication *app = QApplication::instance())
        app->installEventFilter(new ShowWatcher(localizer));
}

void BuildLanguageMenu(TLocalizer &localizer, QMenu *menu, int groupIndex, bool includeNative)
{
    if (!localizer.initialized()) {
        localizer.report(loc::text("Localizer is not initialized"));
        return;
    }
    auto *group = new QActionGroup(menu);
    group->setExclusive(true);
    group->setProperty("groupIndex", groupIndex);
    // The group is deleted with the menu; the guard then makes tick do nothing.
    const QPointer<QActionGroup> groupGuard(group);
    auto tick = [groupGuard, &localizer] {
        if (!groupGuard)
            return;
        // The ticks follow the localizer's current language, not the entry clicked, so if a switch
        // does not happen the previous entry is ticked again.
        for (QAction *a : groupGuard->actions())
            a->setChecked(a->property("language").toInt() == localizer.currentLanguage());
    };
    const QList<TLFInfo> &list = localizer.languages();
    for (qsizetype i = 0; i < list.size(); ++i) {
        const TLFInfo &e = list[i];
        if (e.native && !includeNative)
            continue;
        QAction *a = menu->addAction(e.englishName.isEmpty() ? englishLanguageName(e.language) : e.englishName);
        // Object names are "mnuLanguageEXE" for the native entry and "mnuLanguage" plus the
        // language's abbreviation for the others.
        a->setObjectName(QStringLiteral("mnuLanguage") + (e.native ? QStringLiteral("EXE")
                                                                    : languageAbbreviation(e.language)));
        a->setCheckable(true);
        a->setActionGroup(group);
        a->setData(int(i)); // the entry's list position
        a->setProperty("language", int(e.language));
        a->setChecked(e.language == localizer.currentLanguage());
        const quint16 language = e.language;
        const bool native = e.native;
        QObject::connect(a, &QAction::triggered, menu, [&localizer, language, native, tick] {
            // The ticked item is the language in use: nothing to do.
            if (language != localizer.currentLanguage())
                localizer.SwitchLanguage(native ? localizer.nativeLanguage() : language);
            tick();
        });
    }
    // The group is the connection's context, so the connection ends when the group is destroyed.
    QObject::connect(&localizer, &TLocalizer::languageSwitched, group, tick);
}

} // namespace loc::ui
