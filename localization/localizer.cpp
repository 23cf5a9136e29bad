/*
 * The run-time localizer for one program, holding the language list, a text store with one column
 * per loaded language, and the module whose texts are in use. Initialize runs first: it checks the
 * language folder, lists the "<name>.*.lng" files, fills column 0 with native data, uses the
 * module named by the stored choice, and then switches to the chosen language. Each switch reads
 * the language data and adds its column to the store. It then either keeps a module file whose
 * version, build and stamp match, or generates a module from that column and writes it to the
 * program folder. Write errors wait in m_pendingErrors until the switch has succeeded; every other
 * error goes through report.
 */
#include "localization/localizer.h"

#include "localization/langerrors.h"
#include "localization/langfile.h"
#include "localization/langnames.h"
#include "localization/langresource.h"
#include "localization/lzq.h"
#include "localization/format.h"
#include "localization/texts.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QRegularExpression>
#include <QSaveFile>
#include <QSettings>

#include <algorithm>
#include <new>

namespace loc {

namespace {

// Returned by instance(). Each constructor sets it, and only the destructor of the localizer it
// points to clears it.
TLocalizer *programLocalizer = nullptr;

// Puts path into the single "%s" placeholder of message through loc::format.
QString withPath(const QString &message, const QString &path)
{
    return loc::format(message, {path});
}

bool meansNative(const QString &choice)
{
    // Anything but a plain abbreviation never names a file to read.
    static const QRegularExpression abbreviation(QStringLiteral("^[A-Za-z0-9]{1,8}$"));
    // An empty choice, a stored path such as "a/b", "EXE" and "ntv" all mean native; "HUN" does
    // not.
    return !abbreviation.match(choice).hasMatch() ||
           choice.compare(QLatin1String("EXE"), Qt::CaseInsensitive) == 0 ||
           choice.compare(QLatin1String("NTV"), Qt::CaseInsensitive) == 0;
}

// A language module of ours is well below this; a larger file is no module
// of ours and is read as an empty one (refused, then made again).
constexpr qint64 MaxModuleFileSize = qint64(32) << 20;

// Gives the file's bytes, or an empty array when it cannot be opened or exceeds 32 << 20 =
// 33,554,432 bytes.
QByteArray readModuleFile(const QString &path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly) || f.size() > MaxModuleFileSize)
        return {};
    // Reading one byte past the limit catches a file that grew after the size check.
    const QByteArray data = f.read(MaxModuleFileSize + 1);
    return data.size() > MaxModuleFileSize ? QByteArray() : data;
}

} // namespace

// A language's data as read for a switch: its header and the plain data set.
struct TLocalizer::LangData
{
    TLangInfo info;
    // The decoded data when the raw bytes carry the LZQ header, otherwise the raw bytes
    // themselves.
    QByteArray plain;
    QString path; // empty: built into the program
};

// Files read during start-up, which reads the chosen language twice.
struct TLocalizer::Cached
{
    // Keyed by path and filled by readFile only while m_initializing is set. Initialize clears it
    // when it ends.
    QHash<QString, LangData> files;
};

// Each empty option is filled from the executable, and each null resource from the built-in ones.
// The newest localizer then becomes instance().
TLocalizer::TLocalizer(LocalizerOptions options, QObject *parent)
    : QObject(parent), m_options(std::move(options)), m_cache(std::make_unique<Cached>())
{
    // Lets languageSwitched carry a TLFInfo across queued connections.
    qRegisterMetaType<loc::TLFInfo>();
    const QString exe = QCoreApplication::instance() ? QCoreApplication::applicationFilePath() : QString();
    QString folder = m_options.programFolder.isEmpty() ? QFileInfo(exe).absolutePath() : m_options.programFolder;
    // Resolved against the current directory once, so later changes of that directory do not move
    // the files.
    m_options.programFolder = QDir(folder).absolutePath();
    m_programName = m_options.programName.isEmpty() ? QFileInfo(exe).fileName() : m_options.programName;
    m_programFile = m_options.programFile.isEmpty() ? exe : m_options.programFile;
    if (m_options.langsResource.isNull())
        m_options.langsResource = builtin::langsResource();
    if (m_options.exeSettings.isNull())
        m_options.exeSettings = builtin::exeSettings();
    if (m_options.libSettings.isNull())
        m_options.libSettings = builtin::libSettings();
    programLocalizer = this;
}

TLocalizer::~TLocalizer()
{
    // Only the localizer that instance() returns drops the text table, so destroying an older one
    // leaves the newer one's table in place.
    if (programLocalizer == this) {
        programLocalizer = nullptr;
        setTextTable(nullptr);
    }
}

TLocalizer *TLocalizer::instance()
{
    return programLocalizer;
}

quint16 TLocalizer::nativeLanguage() const
{
    // loadNative puts the native language in column 0. Before any column exists, identifier 9 is
    // returned.
    return m_store.columnCount() > 0 ? m_store.columnLanguage(0) : quint16(9);
}

TLFInfo TLocalizer::currentEntry() const
{
    const int i = entryIndex(m_current);
    if (i >= 0)
        return m_languages[i];
    // An unlisted language gets an entry built from the name tables, with an empty file name.
    TLFInfo e;
    e.language = m_current;
    e.englishName = englishLanguageName(m_current);
    e.localizedName = nativeLanguageName(m_current);
    e.native = m_current == nativeLanguage();
    return e;
}

const TResModule &TLocalizer::moduleInUse() const
{
    // A shared empty module stands in before useModule has run, so callers always get a reference.
    static const TResModule none;
    return m_module ? *m_module : none;
}

QString TLocalizer::modulePath(quint16 language) const
{
    // The module sits in the program folder with no extension: program name "app" and abbreviation
    // "HUN" give "app.HUN".
    return QDir(m_options.programFolder)
        .filePath(m_programName + QLatin1Char('.') + languageAbbreviation(language));
}

QString TLocalizer::languageFilePath(const QString &abbreviation) const
{
    // Language files sit in the folder Initialize chose, e.g. "app.HUN.lng".
    return QDir(m_folder).filePath(m_programName + QLatin1Char('.') + abbreviation + QStringLiteral(".lng"));
}

namespace {
// The settings file takes '/' as its group separator, so the program's path
// is written with backslashes.
QString choiceKey(const QString &programFile)
{
    // For example, "C:/Apps/app.exe" becomes the single key "Locales/C:\Apps\app.exe".
    return QStringLiteral("Locales/") + QString(programFile).replace(QLatin1Char('/'), QLatin1Char('\\'));
}
} // namespace

QString TLocalizer::storedChoice() const
{
    if (m_options.settingsPath.isEmpty())
        return {};
    // Empty when no settings file is set or no key is stored; meansNative reads that as native.
    return QSettings(m_options.settingsPath, QSettings::IniFormat).value(choiceKey(m_programFile)).toString();
}

void TLocalizer::storeChoice(const QString &value)
{
    if (m_options.settingsPath.isEmpty())
        return;
    const QString path = m_options.settingsPath;
    // The settings folder is created first so that QSettings can write the file.
    QDir().mkpath(QFileInfo(path).absolutePath());
    // The file also holds the mail password: it keeps the owner-only access
    // it has (or gets it), even though the write replaces it.
    const bool existed = QFile::exists(path);
    const QFileDevice::Permissions before =
        existed ? QFile::permissions(path) : QFileDevice::ReadOwner | QFileDevice::WriteOwner;
    {
        // The scope ends the QSettings object, so its write is finished before the permissions are
        // set back. A failed sync is queued, not reported, so that SwitchLanguage can report it
        // after the switch.
        QSettings ini(path, QSettings::IniFormat);
        ini.setValue(choiceKey(m_programFile), value);
        ini.sync();
        if (ini.status() != QSettings::NoError)
            m_pendingErrors.append(loc::text("Unable to save the settings to ") + path);
    }
    QFile::setPermissions(path, before);
}

void TLocalizer::report(const QString &message)
{
    // Every message is kept in m_errors, even when reportError is unset.
    m_errors.append(message);
    if (reportError)
        reportError(message);
}

int TLocalizer::entryIndex(quint16 language) const
{
    // The first entry with that identifier wins; -1 when the language is not listed.
    for (qsizetype i = 0; i < m_languages.size(); ++i)
        if (m_languages[i].language == language)
            return int(i);
    return -1;
}

TLocalizer::LangData TLocalizer::readFile(const QString &path, quint16 language)
{
    // During start-up, loadColumn and the switch ask for the same path. The second request is
    // served from the cache, so the file is read once.
    if (m_initializing) {
        const auto it = m_cache->files.constFind(path);
        if (it != m_cache->files.cend())
            return *it;
    }
    LangData d;
    try {
        const QByteArray raw = TLangFile::loadFile(path);
        d.plain = TLZQCompressor::hasHeader(raw) ? TLZQCompressor::decode(raw) : raw;
        d.info = TLangFile::readHeader(d.plain);
    } catch (const ELocError &e) {
        // The message now names the language and the file; language is used only for this message.
        throw ELangFileError(damaged(e.message(), language, path));
    }
    // A non-empty path marks data that came from a file.
    d.path = path;
    // Only successful reads are cached, since a failure throws first.
    if (m_initializing)
        m_cache->files.insert(path, d);
    return d;
}

void TLocalizer::readInto(const LangData &d, int column)
{
    try {
        TLangFile::readAdditional(d.plain, &m_store, column);
    } catch (const ELocError &e) {
        // Built-in data has no file to name, so its original error passes on unchanged.
        if (d.path.isEmpty())
            throw;
        throw ELangFileError(damaged(e.message(), d.info.language, d.path));
    }
}

QString TLocalizer::damaged(const QString &message, quint16 language, const QString &path)
{
    // Reads "The <English name> language file "<path>" cannot be read:" followed by the cause on
    // the next line.
    return loc::format(loc::text("The %s language file \"%s\" cannot be read:\r\n%s"),
                       {englishLanguageName(language), path, message});
}

void TLocalizer::buildList()
{
    // The list is rebuilt from files alone; loadNative adds the built-in languages after this.
    m_languages.clear();
    const QFileInfoList files =
        QDir(m_folder).entryInfoList({m_programName + QStringLiteral(".*.lng")}, QDir::Files, QDir::Name);
    for (const QFileInfo &f : files) {
        TLangInfo h;
        try {
            // Only the header is needed; a file that cannot be read is left
            // out and reports its error when it is asked for.
            h = TLangFile::readFileHeader(f.absoluteFilePath());
        } catch (const ELocError &) {
            // The file is skipped. Asking for that language later reads it again and reports its
            // error.
            continue;
        }
        // When two files share a language, the later one in name order replaces the file name,
        // English name and native flag, but the first localized name stays.
        const int i = entryIndex(h.language);
        if (i < 0) {
            m_languages.append({h.language, h.englishName, h.localizedName, f.absoluteFilePath(), h.native});
        } else {
            m_languages[i].englishName = h.englishName;
            m_languages[i].fileName = f.absoluteFilePath();
            m_languages[i].native = h.native;
        }
    }
}

void TLocalizer::loadNative()
{
    m_store.clear();
    bool nativeFromFile = false;
    const QString ntv = languageFilePath(QStringLiteral("ntv"));
    if (QFile::exists(ntv)) {
        // Identifier 9 only names the language in an error message.
        const LangData d = readFile(ntv, 9);
        try {
            TLangFile::readNative(d.plain, &m_store);
        } catch (const ELocError &e) {
            throw ELangFileError(damaged(e.message(), d.info.language, ntv));
        }
        // True only when the low 10 bits equal 9: 0x0409 & 0x3FF = 9 gives true. Without an ntv
        // file the flag keeps its earlier value.
        m_syncCheck = (d.info.language & 0x3FF) == 9;
        m_processReadingOrder = d.info.attributes & DataRightToLeft;
        nativeFromFile = true;
    }
    const QList<TBuiltinLanguage> builtins = TLangResource::languages(m_options.langsResource);
    // A built-in language is listed only when no file already lists it. Its empty file name marks
    // it as built in for readLanguage.
    for (const TBuiltinLanguage &b : builtins)
        if (entryIndex(b.language) < 0)
            m_languages.append({b.language, b.englishName, b.localizedName, QString(), b.native});
    if (!nativeFromFile) {
        const QByteArray plain = TLangResource::load(m_options.langsResource, 0);
        // Start-up fails only when the resource has no native data (null, not empty); the message
        // names the ntv path that was looked for.
        if (plain.isNull())
            throw ELocalizerError(withPath(loc::text("Language file \"%s\" is not found"), ntv));
        const TLangInfo info = TLangFile::readNative(plain, &m_store);
        m_processReadingOrder = info.attributes & DataRightToLeft;
        m_showOutOfDate = info.attributes & DataShowOutOfDate;
    }
    // Sorted by English name in any letter case; the stable sort keeps equal names in their
    // earlier order.
    std::stable_sort(m_languages.begin(), m_languages.end(), [](const TLFInfo &a, const TLFInfo &b) {
        return a.englishName.compare(b.englishName, Qt::CaseInsensitive) < 0;
    });
}

// Built once from column 0 without out-of-date marks, then cached; Initialize resets the cache so
// each start-up builds it again. Its settings come from the program's resource under "LEXE".
std::shared_ptr<const TResModule> TLocalizer::programModule()
{
    if (!m_program) {
        auto m = std::make_shared<TResModule>(TResModule::generate(m_store, 0, false));
        m->strings.clear(); // the program's own texts need no table
        m->settings = TLocSettings::read(&m_options.exeSettings, "LEXE", m_programFile);
        m_program = std::move(m);
    }
    return m_program;
}

void TLocalizer::useModule(std::shared_ptr<const TResModule> module)
{
    m_module = std::move(module);
    // The program module installs no table, so texts are then the program's own; any other
    // module's strings become the table.
    setTextTable(m_module->isProgram() ? nullptr : std::make_shared<const TextTable>(m_module->strings));
}

bool TLocalizer::inStep(const TResModule &m) const
{
    // A module on disk is used only when it was written for the program version read at start-up.
    return m.settings.version == m_programVersion;
}

QByteArray TLocalizer::stampOf(const LangData &data) const
{
    // SHA-1 over the program settings, the language resource and the language data, in that order.
    // A change in any of them gives a new stamp, and the stored module is then made again.
    QCryptographicHash h(QCryptographicHash::Sha1);
    h.addData(m_options.exeSettings);
    h.addData(m_options.langsResource);
    h.addData(data.plain);
    return h.result();
}

// Fills a language's column if the store lacks it, from "<name>.<abbr>.lng" or else the resource.
// Unlike readLanguage, it ignores the native flag and listed file names.
void TLocalizer::loadColumn(quint16 language)
{
    if (m_store.findColumn(language) >= 0)
        return;
    const QString file = languageFilePath(languageAbbreviation(language));
    LangData d;
    if (QFile::exists(file)) {
        d = readFile(file, language);
    } else {
        d.plain = TLangResource::load(m_options.langsResource, language);
        if (d.plain.isNull())
            throw ELocalizerError(withPath(loc::text("Language \"%s\" is not found"), englishLanguageName(language)));
        d.info = TLangFile::readHeader(d.plain);
    }
    const int column = m_store.addColumn(language);
    readInto(d, column);
    // This language's flag replaces the one the native data set.
    m_showOutOfDate = d.info.attributes & DataShowOutOfDate;
}

// m_initializing stays set throughout: file reads are cached, no languageSwitched is emitted, and
// apply keeps an up-to-date module without reading its column again. The result is true once a
// column is in use, even if the final switch then fails.
bool TLocalizer::Initialize()
{
    m_initializing = true;
    m_initialized = false;
    try {
        m_folder = QDir(m_options.programFolder).absoluteFilePath(m_options.languageFolder);
        if (!QFileInfo(m_folder).isDir())
            throw ELocalizerError(withPath(loc::text("Specified path \"%s\" does not exist"), m_folder));
        buildList();
        loadNative();
        const QString choice = storedChoice();

        // The module the choice names is the one in use from the start, as
        // long as it can be read at all.
        m_program.reset();
        // The program module fixes m_programVersion, which inStep compares against.
        std::shared_ptr<const TResModule> module = programModule();
        m_programVersion = module->settings.version;
        if (!meansNative(choice)) {
            // Choice "HUN" gives the same path that modulePath gives for that abbreviation.
            const QString path = QDir(m_options.programFolder).filePath(m_programName + QLatin1Char('.') + choice);
            if (QFile::exists(path)) {
                try {
                    module = std::make_shared<TResModule>(TResModule::read(readModuleFile(path), path));
                } catch (const EInvalidResLibrary &) {
                    // An invalid library aborts the start-up and is reported below. Any other
                    // error keeps the program module in use.
                    throw;
                } catch (const ELocError &) {
                    // Not a module: the program's own texts, and the stored
                    // switch below makes it again.
                }
            }
        }
        useModule(module);
        m_current = module->language();

        // Holds the language whose column failed, or 0 when it loaded.
        quint16 failed = 0;
        try {
            loadColumn(m_current);
        } catch (const ELocError &e) {
            // A language file that cannot be read never blocks the start.
            report(e.message());
            failed = m_current;
        } catch (const std::bad_alloc &) {
            report(msg::outOfMemory());
            failed = m_current;
        }
        if (failed) {
            useModule(programModule());
            m_current = nativeLanguage();
        }
        // A missing column gives findColumn -1, which becomes column 0, the native one.
        m_store.setCurrentColumn(std::max(0, m_store.findColumn(m_current)));
        m_initialized = true;

        quint16 target = nativeLanguage();
        if (!meansNative(choice)) {
            // The name tables give a first answer. A listed language whose abbreviation matches in
            // any letter case ("hun" matches "HUN") replaces it, and 0 falls back to native.
            target = languageFromAbbreviation(choice);
            for (const TLFInfo &e : std::as_const(m_languages))
                if (languageAbbreviation(e.language).compare(choice, Qt::CaseInsensitive) == 0)
                    target = e.language;
            if (target == 0)
                target = nativeLanguage();
        }
        // The language that just failed is not tried again, so its error is reported once.
        if (target != failed)
            SwitchLanguage(target);
        // The stored choice names the language in use: one that could not be
        // loaded leaves the program in its own language, and says so.
        if (m_current == nativeLanguage() && !meansNative(choice))
            storeChoice(QStringLiteral("EXE"));
    } catch (const ELocError &e) {
        // An error thrown before the current column was set leaves Initialize returning false.
        report(e.message());
    } catch (const std::bad_alloc &) {
        report(msg::outOfMemory());
    }
    // Cleared so that later switches read the files afresh.
    m_initializing = false;
    m_cache->files.clear();
    return m_initialized;
}

bool TLocalizer::SwitchLanguage(quint16 language)
{
    // Initialize must have set a column in use first.
    if (!m_initialized) {
        report(loc::text("Localizer is not initialized"));
        return false;
    }
    // Only write errors from this switch are reported below.
    m_pendingErrors.clear();
    try {
        // Set before the attempt, so it takes the current language even when the switch fails.
        m_previous = m_current;
        apply(readLanguage(language));
        if (!m_initializing)
            emit languageSwitched(currentEntry());
    } catch (const ELocError &e) {
        report(e.message());
        return false;
    } catch (const std::bad_alloc &) {
        // The program stays in the language it had.
        report(msg::outOfMemory());
        return false;
    }
    // A module or choice that could not be written is said once, after the
    // switch has taken effect.
    const QStringList pending = std::exchange(m_pendingErrors, {});
    for (const QString &message : pending)
        report(message);
    return true;
}

// A native language is read from the ntv file. The order is: the abbreviation's file in the
// language folder, then the resource for a built-in entry (resource 0 for native), then the listed
// file. An unlisted language with no file is not found.
TLocalizer::LangData TLocalizer::readLanguage(quint16 language)
{
    const int i = entryIndex(language);
    const bool native = language == nativeLanguage() || (i >= 0 && m_languages[i].native);
    const QString abbr = native ? QStringLiteral("ntv") : languageAbbreviation(language);
    const QString path = languageFilePath(abbr);
    if (QFile::exists(path))
        return readFile(path, language);
    if (i >= 0 && m_languages[i].fileName.isEmpty()) {
        LangData d;
        d.plain = TLangResource::load(m_options.langsResource, native ? 0 : language);
        if (d.plain.isNull())
            throw ELocalizerError(withPath(loc::text("Can not load language %s from resources"),
                                           englishLanguageName(language)));
        d.info = TLangFile::readHeader(d.plain);
        return d;
    }
    // A file listed under another name than its abbreviation's.
    if (i >= 0 && QFile::exists(m_languages[i].fileName))
        return readFile(m_languages[i].fileName, language);
    throw ELocalizerError(withPath(loc::text("Language \"%s\" is not found"), englishLanguageName(language)));
}

void TLocalizer::apply(const LangData &d)
{
    const quint16 language = d.info.language;
    const bool native = language == nativeLanguage();
    const QString path = native ? QString() : modulePath(language);

    // Everything that can fail is done before anything changes, so a failed
    // switch leaves the program in the language it had.
    std::shared_ptr<const TResModule> next = m_module;
    bool unreadableModule = false;
    // The module file is read only when the module in use is for another language, and kept only
    // if inStep accepts it.
    if (!native && QFile::exists(path) && next->language() != language) {
        try {
            auto m = std::make_shared<TResModule>(TResModule::read(readModuleFile(path), path));
            if (inStep(*m))
                next = std::move(m);
        } catch (const ELocError &) {
            unreadableModule = true; // made again below
        }
    }
    // Native data gets no stamp; it is matched by the program module instead.
    const QByteArray stamp = native ? QByteArray() : stampOf(d);
    // Up to date means the module is for this language with the data's version and build, and it
    // is either the program module (native) or a module with this data's stamp.
    const bool upToDate = next->language() == language && next->settings.version == d.info.version &&
                          next->settings.build == d.info.build &&
                          (native ? next->isProgram() : next->stamp == stamp);
    // A stale module for this language is dropped, so it is never used as it stands.
    if (next->language() == language && !upToDate)
        next = programModule();

    int column = native ? 0 : m_store.findColumn(language);
    bool showOutOfDate = m_showOutOfDate;
    // The column is read again unless an up-to-date module is kept during start-up, where
    // loadColumn already filled it. A missing column is always added.
    if (!native && (!(upToDate && m_initializing) || column < 0)) {
        if (column < 0)
            column = m_store.addColumn(language);
        readInto(d, column);
    }
    if (!(upToDate && m_initializing))
        showOutOfDate = d.info.attributes & DataShowOutOfDate;

    if (!upToDate) {
        if (native) {
            next = programModule();
        } else {
            TLocSettings source;
            try {
                // The module takes its base settings from the library resource under "LDLL".
                source = TLocSettings::read(&m_options.libSettings, "LDLL", m_programFile);
            } catch (const ELocError &) {
                throw ELocalizerError(loc::text("Can't create DLL. The native DLL is invalid"));
            }
            auto m = std::make_shared<TResModule>(TResModule::generate(m_store, column, showOutOfDate));
            m->path = path;
            m->stamp = stamp;
            m->settings = source;
            m->settings.magic = "LDLL";
            m->settings.version = d.info.version;
            m->settings.language = language;
            m->settings.englishName = d.info.englishName;
            m->settings.localizedName = d.info.localizedName;
            m->settings.build = d.info.build;
            // The module is kept in memory whether or not it reaches the disk:
            // a folder that cannot be written never blocks the switch.
            if (QFile::exists(path) && !QFile::remove(path)) {
                m_pendingErrors.append(withPath(loc::text("Can not delete file \"%s\""), path));
            } else {
                QSaveFile out(path);
                const QByteArray bytes = m->write();
                // QSaveFile replaces the file only on commit, so a failed write leaves no partial
                // module. m_generated counts only successful writes.
                if (out.open(QIODevice::WriteOnly) && out.write(bytes) == bytes.size() && out.commit())
                    ++m_generated;
                else
                    // A damaged module that cannot be replaced either is said
                    // as well: the next start will find it again.
                    m_pendingErrors.append(
                        (unreadableModule ? withPath(loc::text("Error loading resource file \"%s\""), path) +
                                                QStringLiteral("\r\n")
                                          : QString()) +
                        loc::text("Error saving language DLL") + QStringLiteral("\r\n") +
                        withPath(loc::text("Can not write file \"%s\""), path));
            }
            next = std::move(m);
        }
    }

    // State changes only from here on. Open windows are translated before the choice is stored.
    m_showOutOfDate = showOutOfDate;
    useModule(next);
    m_store.setCurrentColumn(column);
    m_current = next->language();
    if (translateOpenWindows)
        translateOpenWindows();
    // A native switch stores "EXE", which meansNative reads back as native at the next start.
    storeChoice(native ? QStringLiteral("EXE") : languageAbbreviation(m_current));
}

} // namespace loc
