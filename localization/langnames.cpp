/*
 * Maps Windows language identifiers to English names, abbreviations, platform locales and ANSI
 * code pages through one static table, and maps abbreviations and locale names back to
 * identifiers. Every lookup scans the table in order, so the first matching row wins.
 * findOrPrimary falls back to the first row that shares the identifier's primary language (the low
 * ten bits). The name functions then fall back to QLocale names or generated text, so any
 * identifier yields a non-empty string.
 */
#include "localization/langnames.h"

#include <QLocale>

namespace loc {

namespace {

// One table row: an identifier, its English name and abbreviation, and the QLocale language and
// territory used for native names and formats.
struct Entry
{
    // A Windows language identifier: the low ten bits are the primary language and the higher bits
    // the sublanguage.
    quint16 id;
    const char *english;
    // Three letters, not unique: 9 and 1033 share ENU, and the two Azeri rows and the two Uzbek
    // rows share theirs.
    const char *abbr;
    // Together with territory this builds the QLocale. AnyTerritory lets QLocale pick the
    // language's default territory.
    QLocale::Language language;
    QLocale::Territory territory;
};

// The English names and abbreviations of the Windows language identifiers,
// and the platform locale of each. Spanish with the traditional sort comes
// last, so that a plain "es" or "es_ES" stays the modern sort.
constexpr Entry Table[] = {
    {9, "English", "ENU", QLocale::English, QLocale::AnyTerritory},
    {1025, "Arabic (Saudi Arabia)", "ARA", QLocale::Arabic, QLocale::SaudiArabia},
    {1026, "Bulgarian", "BGR", QLocale::Bulgarian, QLocale::Bulgaria},
    {1027, "Catalan", "CAT", QLocale::Catalan, QLocale::Spain},
    {1028, "Chinese (Taiwan)", "CHT", QLocale::Chinese, QLocale::Taiwan},
    {1029, "Czech", "CSY", QLocale::Czech, QLocale::CzechRepublic},
    {1030, "Danish", "DAN", QLocale::Danish, QLocale::Denmark},
    {1031, "German (Germany)", "DEU", QLocale::German, QLocale::Germany},
    {1032, "Greek", "ELL", QLocale::Greek, QLocale::Greece},
    {1033, "English (United States)", "ENU", QLocale::English, QLocale::UnitedStates},
    {1035, "Finnish", "FIN", QLocale::Finnish, QLocale::Finland},
    {1036, "French (France)", "FRA", QLocale::French, QLocale::France},
    {1037, "Hebrew", "HEB", QLocale::Hebrew, QLocale::Israel},
    {1038, "Hungarian", "HUN", QLocale::Hungarian, QLocale::Hungary},
    {1039, "Icelandic", "ISL", QLocale::Icelandic, QLocale::Iceland},
    {1040, "Italian (Italy)", "ITA", QLocale::Italian, QLocale::Italy},
    {1041, "Japanese", "JPN", QLocale::Japanese, QLocale::Japan},
    {1042, "Korean", "KOR", QLocale::Korean, QLocale::SouthKorea},
    {1043, "Dutch (Netherlands)", "NLD", QLocale::Dutch, QLocale::Netherlands},
    {1044, "Norwegian (Bokmal)", "NOR", QLocale::NorwegianBokmal, QLocale::Norway},
    {1045, "Polish", "PLK", QLocale::Polish, QLocale::Poland},
    {1046, "Portuguese (Brazil)", "PTB", QLocale::Portuguese, QLocale::Brazil},
    {1048, "Romanian", "ROM", QLocale::Romanian, QLocale::Romania},
    {1049, "Russian", "RUS", QLocale::Russian, QLocale::Russia},
    {1050, "Croatian", "HRV", QLocale::Croatian, QLocale::Croatia},
    {1051, "Slovak", "SKY", QLocale::Slovak, QLocale::Slovakia},
    {1052, "Albanian", "SQI", QLocale::Albanian, QLocale::Albania},
    {1053, "Swedish", "SVE", QLocale::Swedish, QLocale::Sweden},
    {1054, "Thai", "THA", QLocale::Thai, QLocale::Thailand},
    {1055, "Turkish", "TRK", QLocale::Turkish, QLocale::Turkey},
    {1056, "Urdu", "URD", QLocale::Urdu, QLocale::Pakistan},
    {1057, "Indonesian", "IND", QLocale::Indonesian, QLocale::Indonesia},
    {1058, "Ukrainian", "UKR", QLocale::Ukrainian, QLocale::Ukraine},
    {1059, "Belarusian", "BEL", QLocale::Belarusian, QLocale::Belarus},
    {1060, "Slovenian", "SLV", QLocale::Slovenian, QLocale::Slovenia},
    {1061, "Estonian", "ETI", QLocale::Estonian, QLocale::Estonia},
    {1062, "Latvian", "LVI", QLocale::Latvian, QLocale::Latvia},
    {1063, "Lithuanian", "LTH", QLocale::Lithuanian, QLocale::Lithuania},
    {1065, "Farsi", "FAR", QLocale::Persian, QLocale::Iran},
    {1066, "Vietnamese", "VIT", QLocale::Vietnamese, QLocale::Vietnam},
    {1067, "Armenian", "HYE", QLocale::Armenian, QLocale::Armenia},
    {1068, "Azeri (Latin)", "AZE", QLocale::Azerbaijani, QLocale::Azerbaijan},
    {1069, "Basque", "EUQ", QLocale::Basque, QLocale::Spain},
    {1071, "FYRO Macedonian", "MKI", QLocale::Macedonian, QLocale::Macedonia},
    {1078, "Afrikaans", "AFK", QLocale::Afrikaans, QLocale::SouthAfrica},
    {1079, "Georgian", "KAT", QLocale::Georgian, QLocale::Georgia},
    {1080, "Faroese", "FOS", QLocale::Faroese, QLocale::FaroeIslands},
    {1081, "Hindi", "HIN", QLocale::Hindi, QLocale::India},
    {1086, "Malay (Malaysia)", "MSL", QLocale::Malay, QLocale::Malaysia},
    {1087, "Kazakh", "KKZ", QLocale::Kazakh, QLocale::Kazakhstan},
    {1088, "Kyrgyz (Cyrillic)", "KYR", QLocale::Kyrgyz, QLocale::Kyrgyzstan},
    {1089, "Swahili", "SWK", QLocale::Swahili, QLocale::Kenya},
    {1091, "Uzbek (Latin)", "UZB", QLocale::Uzbek, QLocale::Uzbekistan},
    {1092, "Tatar", "TTT", QLocale::Tatar, QLocale::Russia},
    {1094, "Punjabi", "PAN", QLocale::Punjabi, QLocale::India},
    {1095, "Gujarati", "GUJ", QLocale::Gujarati, QLocale::India},
    {1097, "Tamil", "TAM", QLocale::Tamil, QLocale::India},
    {1098, "Telugu", "TEL", QLocale::Telugu, QLocale::India},
    {1099, "Kannada", "KAN", QLocale::Kannada, QLocale::India},
    {1102, "Marathi", "MAR", QLocale::Marathi, QLocale::India},
    {1103, "Sanskrit", "SAN", QLocale::Sanskrit, QLocale::India},
    {1104, "Mongolian (Cyrillic)", "MON", QLocale::Mongolian, QLocale::Mongolia},
    {1110, "Galician", "GLC", QLocale::Galician, QLocale::Spain},
    {1111, "Konkani", "KNK", QLocale::Konkani, QLocale::India},
    {1114, "Syriac", "SYR", QLocale::Syriac, QLocale::Syria},
    {1125, "Divehi", "DIV", QLocale::Divehi, QLocale::Maldives},
    {2049, "Arabic (Iraq)", "ARI", QLocale::Arabic, QLocale::Iraq},
    {2052, "Chinese (PRC)", "CHS", QLocale::Chinese, QLocale::China},
    {2055, "German (Switzerland)", "DES", QLocale::German, QLocale::Switzerland},
    {2057, "English (United Kingdom)", "ENG", QLocale::English, QLocale::UnitedKingdom},
    {2058, "Spanish (Mexico)", "ESM", QLocale::Spanish, QLocale::Mexico},
    {2060, "French (Belgium)", "FRB", QLocale::French, QLocale::Belgium},
    {2064, "Italian (Switzerland)", "ITS", QLocale::Italian, QLocale::Switzerland},
    {2067, "Dutch (Belgium)", "NLB", QLocale::Dutch, QLocale::Belgium},
    {2068, "Norwegian (Nynorsk)", "NON", QLocale::NorwegianNynorsk, QLocale::Norway},
    {2070, "Portuguese (Portugal)", "PTG", QLocale::Portuguese, QLocale::Portugal},
    {2074, "Serbian (Latin)", "SRL", QLocale::Serbian, QLocale::Serbia},
    {2077, "Swedish (Finland)", "SVF", QLocale::Swedish, QLocale::Finland},
    {2092, "Azeri (Cyrillic)", "AZE", QLocale::Azerbaijani, QLocale::Azerbaijan},
    {2110, "Malay (Brunei Darussalam)", "MSB", QLocale::Malay, QLocale::Brunei},
    {2115, "Uzbek (Cyrillic)", "UZB", QLocale::Uzbek, QLocale::Uzbekistan},
    {3073, "Arabic (Egypt)", "ARE", QLocale::Arabic, QLocale::Egypt},
    {3076, "Chinese (Hong Kong S.A.R.)", "ZHH", QLocale::Chinese, QLocale::HongKong},
    {3079, "German (Austria)", "DEA", QLocale::German, QLocale::Austria},
    {3081, "English (Australia)", "ENA", QLocale::English, QLocale::Australia},
    {3082, "Spanish (Spain)", "ESN", QLocale::Spanish, QLocale::Spain},
    {3084, "French (Canada)", "FRC", QLocale::French, QLocale::Canada},
    {3098, "Serbian (Cyrillic)", "SRB", QLocale::Serbian, QLocale::Serbia},
    {4097, "Arabic (Libya)", "ARL", QLocale::Arabic, QLocale::Libya},
    {4100, "Chinese (Singapore)", "ZHI", QLocale::Chinese, QLocale::Singapore},
    {4103, "German (Luxembourg)", "DEL", QLocale::German, QLocale::Luxembourg},
    {4105, "English (Canada)", "ENC", QLocale::English, QLocale::Canada},
    {4106, "Spanish (Guatemala)", "ESG", QLocale::Spanish, QLocale::Guatemala},
    {4108, "French (Switzerland)", "FRS", QLocale::French, QLocale::Switzerland},
    {5121, "Arabic (Algeria)", "ARG", QLocale::Arabic, QLocale::Algeria},
    {5124, "Chinese (Macau S.A.R.)", "ZHM", QLocale::Chinese, QLocale::Macao},
    {5127, "German (Liechtenstein)", "DEC", QLocale::German, QLocale::Liechtenstein},
    {5129, "English (New Zealand)", "ENZ", QLocale::English, QLocale::NewZealand},
    {5130, "Spanish (Costa Rica)", "ESC", QLocale::Spanish, QLocale::CostaRica},
    {5132, "French (Luxembourg)", "FRL", QLocale::French, QLocale::Luxembourg},
    {6145, "Arabic (Morocco)", "ARM", QLocale::Arabic, QLocale::Morocco},
    {6153, "English (Ireland)", "ENI", QLocale::English, QLocale::Ireland},
    {6154, "Spanish (Panama)", "ESA", QLocale::Spanish, QLocale::Panama},
    {6156, "French (Monaco)", "FRM", QLocale::French, QLocale::Monaco},
    {7169, "Arabic (Tunisia)", "ART", QLocale::Arabic, QLocale::Tunisia},
    {7177, "English (South Africa)", "ENS", QLocale::English, QLocale::SouthAfrica},
    {7178, "Spanish (Dominican Republic)", "ESD", QLocale::Spanish, QLocale::DominicanRepublic},
    {8193, "Arabic (Oman)", "ARO", QLocale::Arabic, QLocale::Oman},
    {8201, "English (Jamaica)", "ENJ", QLocale::English, QLocale::Jamaica},
    {8202, "Spanish (Venezuela)", "ESV", QLocale::Spanish, QLocale::Venezuela},
    {9217, "Arabic (Yemen)", "ARY", QLocale::Arabic, QLocale::Yemen},
    {9225, "English (Caribbean)", "ENB", QLocale::English, QLocale::AnyTerritory},
    {9226, "Spanish (Colombia)", "ESO", QLocale::Spanish, QLocale::Colombia},
    {10241, "Arabic (Syria)", "ARS", QLocale::Arabic, QLocale::Syria},
    {10249, "English (Belize)", "ENL", QLocale::English, QLocale::Belize},
    {10250, "Spanish (Peru)", "ESR", QLocale::Spanish, QLocale::Peru},
    {11265, "Arabic (Jordan)", "ARJ", QLocale::Arabic, QLocale::Jordan},
    {11273, "English (Trinidad)", "ENT", QLocale::English, QLocale::TrinidadAndTobago},
    {11274, "Spanish (Argentina)", "ESS", QLocale::Spanish, QLocale::Argentina},
    {12289, "Arabic (Lebanon)", "ARB", QLocale::Arabic, QLocale::Lebanon},
    {12297, "English (Zimbabwe)", "ENW", QLocale::English, QLocale::Zimbabwe},
    {12298, "Spanish (Ecuador)", "ESF", QLocale::Spanish, QLocale::Ecuador},
    {13313, "Arabic (Kuwait)", "ARK", QLocale::Arabic, QLocale::Kuwait},
    {13321, "English (Philippines)", "ENP", QLocale::English, QLocale::Philippines},
    {13322, "Spanish (Chile)", "ESL", QLocale::Spanish, QLocale::Chile},
    {14337, "Arabic (U.A.E.)", "ARU", QLocale::Arabic, QLocale::UnitedArabEmirates},
    {14346, "Spanish (Uruguay)", "ESY", QLocale::Spanish, QLocale::Uruguay},
    {15361, "Arabic (Bahrain)", "ARH", QLocale::Arabic, QLocale::Bahrain},
    {15370, "Spanish (Paraguay)", "ESZ", QLocale::Spanish, QLocale::Paraguay},
    {16385, "Arabic (Qatar)", "ARQ", QLocale::Arabic, QLocale::Qatar},
    {16394, "Spanish (Bolivia)", "ESB", QLocale::Spanish, QLocale::Bolivia},
    {17418, "Spanish (El Salvador)", "ESE", QLocale::Spanish, QLocale::ElSalvador},
    {18442, "Spanish (Honduras)", "ESH", QLocale::Spanish, QLocale::Honduras},
    {19466, "Spanish (Nicaragua)", "ESI", QLocale::Spanish, QLocale::Nicaragua},
    {20490, "Spanish (Puerto Rico)", "ESU", QLocale::Spanish, QLocale::PuertoRico},
    {1034, "Spanish (Traditional Sort)", "ESP", QLocale::Spanish, QLocale::Spain},
};

// Exact identifier only. Anything not listed, including 0, gives nullptr.
const Entry *find(quint16 id)
{
    for (const Entry &e : Table)
        if (e.id == id)
            return &e;
    return nullptr;
}

// The entry of the identifier, else of its primary language.
const Entry *findOrPrimary(quint16 id)
{
    if (const Entry *e = find(id))
        return e;
    // Example: 2062 (0x080E) is not listed, but its primary 0x00E matches 1038 (0x040E), so
    // Hungarian is used.
    const quint16 primary = id & 0x3FF;
    // The first row in table order wins. An unlisted Spanish variant gets 2058 (Mexico), the first
    // Spanish row, and an unlisted English variant gets 9.
    for (const Entry &e : Table)
        if ((e.id & 0x3FF) == primary)
            return &e;
    return nullptr;
}

} // namespace

QString languageAbbreviation(quint16 language)
{
    const Entry *e = findOrPrimary(language);
    // With no row at all, the identifier is written as four upper-case hex digits: 127 gives
    // "007F".
    return e ? QString::fromLatin1(e->abbr) : QStringLiteral("%1").arg(language, 4, 16, QLatin1Char('0')).toUpper();
}

QString englishLanguageName(quint16 language)
{
    // An exact row gives its English name unchanged. Otherwise, 2062 gives QLocale's "Hungarian"
    // plus " (HUN)", and 127 gives "Language 127 (007F)".
    if (const Entry *e = find(language))
        return QString::fromLatin1(e->english);
    const Entry *p = findOrPrimary(language);
    const QString name = p ? QLocale::languageToString(p->language) : QStringLiteral("Language %1").arg(language);
    return name + QStringLiteral(" (") + languageAbbreviation(language) + QLatin1Char(')');
}

// Uses the primary-language fallback, so a listed sublanguage's neighbour still gives a native
// name.
QString nativeLanguageName(quint16 language)
{
    const Entry *e = findOrPrimary(language);
    if (!e)
        return englishLanguageName(language);
    QString name = QLocale(e->language, e->territory).nativeLanguageName();
    // An empty native name falls back to the English name, so a non-empty string is always
    // returned.
    if (name.isEmpty())
        return englishLanguageName(language);
    // A name that stands alone in the Language menu starts with a capital,
    // as the platform's list of languages writes them ("Magyar", not "magyar");
    // the main window picks the Hungarian date formats by that exact name.
    name[0] = name[0].toUpper();
    return name;
}

QLocale languageLocale(quint16 language)
{
    const Entry *e = findOrPrimary(language);
    // An identifier with no row, even by primary language, gets the C locale.
    return e ? QLocale(e->language, e->territory) : QLocale::c();
}

quint16 languageFromAbbreviation(const QString &abbr)
{
    for (const Entry &e : Table)
        if (abbr.compare(QLatin1String(e.abbr), Qt::CaseInsensitive) == 0)
            return e.id == 9 ? 1033 : e.id;
    return 0;
}

// Every primary language not listed below, English, German and French among them, gets 1252.
int ansiCodePage(quint16 language)
{
    // By primary language (the low ten bits of the identifier).
    switch (language & 0x3FF) {
    case 0x05: // Czech
    case 0x0E: // Hungarian
    case 0x15: // Polish
    case 0x18: // Romanian
    case 0x1A: // Croatian
    case 0x1B: // Slovak
    case 0x1C: // Albanian
    case 0x24: // Slovenian
        return 1250;
    case 0x02: // Bulgarian
    case 0x19: // Russian
    case 0x22: // Ukrainian
    case 0x23: // Belarusian
    case 0x2F: // Macedonian
        return 1251;
    case 0x08: // Greek
        return 1253;
    case 0x1F: // Turkish
        return 1254;
    case 0x0D: // Hebrew
        return 1255;
    case 0x01: // Arabic
    case 0x20: // Urdu
    case 0x29: // Farsi
        return 1256;
    case 0x25: // Estonian
    case 0x26: // Latvian
    case 0x27: // Lithuanian
        return 1257;
    case 0x2A: // Vietnamese
        return 1258;
    case 0x1E: // Thai
        return 874;
    case 0x11: // Japanese
        return 932;
    case 0x12: // Korean
        return 949;
    case 0x04: // Chinese: Taiwan and Hong Kong write traditional characters
        // 1028, 3076 and 5124 give 950. Any other Chinese identifier, such as 2052 (PRC) or 4100
        // (Singapore), gives 936.
        return (language == 1028 || language == 3076 || language == 5124) ? 950 : 936;
    default:
        return 1252;
    }
}

} // namespace loc

namespace loc {

// Reverse of the table's locale columns. A name that QLocale cannot parse comes back as the C
// language and gives 0.
quint16 languageFromLocaleName(const QString &name)
{
    const QLocale locale(name);
    if (locale.language() == QLocale::C)
        return 0;
    // QLocale fills in a default territory even for a bare language name, so only a separator in
    // the name counts as a territory given.
    const bool territoryGiven = name.contains(QLatin1Char('_')) || name.contains(QLatin1Char('-'));
    const Entry *languageOnly = nullptr;
    for (const Entry &e : Table) {
        if (e.language != locale.language())
            continue;
        // Example: "hu_HU" gives 1038. "es_ES" gives 3082, not 1034, because the traditional-sort
        // row comes last in the table.
        if (territoryGiven && e.territory == locale.territory())
            return e.id;
        // Without a territory match, the row kept is the last one with AnyTerritory if the
        // language has any, else the first row of the language. Example: "hu" gives 1038, the only
        // Hungarian row.
        if (!languageOnly || e.territory == QLocale::AnyTerritory)
            languageOnly = &e;
    }
    return languageOnly ? languageOnly->id : 0;
}

} // namespace loc
