/*
 * Loads and saves the counter's ini settings. The [Judge] keys map onto TGlobal's string members
 * through keys(), and the [database] keys map onto DatabaseSettings through kDbKeys; each entry is
 * a name plus a pointer to member, so Load and Save walk the same tables. Load resets everything
 * to defaults, then overlays what the file holds, keeping sections it does not own as raw text
 * that Save writes back after its own two. The constructor loads and the destructor saves.
 */
#include "core/tglobal.h"

#include <stdexcept>

#include <QCoreApplication>
#include <QDebug>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QSet>
#include <QTextStream>

namespace quorvel {

namespace {
// These are lowercase because Load lowercases section names before comparing, so the "[Judge]"
// that Save writes still reads back.
const QString kJudge = QStringLiteral("judge");
const QString kDatabase = QStringLiteral("database");

struct DbKey {
    const char *name;
    QString DatabaseSettings::*field;
};

const DbKey kDbKeys[] = {
    {"driver", &DatabaseSettings::driver},
    {"file", &DatabaseSettings::file},
    {"port", &DatabaseSettings::port},
    {"database", &DatabaseSettings::database},
    {"user", &DatabaseSettings::user},
    {"password", &DatabaseSettings::password},
    {"cardkey", &DatabaseSettings::cardkey},
    {"adminpassword", &DatabaseSettings::adminpassword},
    {"defaultpassword", &DatabaseSettings::defaultpassword},
};
} // namespace

const QList<TGlobal::Key> &TGlobal::keys()
{
    // The list is built once, on the first call; defaults are UTF-8 text, and this order is the
    // order of the [Judge] lines in the saved file, as kDbKeys gives it for [database].
    static const QList<Key> k = {
        {"server_name", &TGlobal::server_name, "127.0.0.1"},
        {"strfd", &TGlobal::strfd, "01"},
        {"strtmd", &TGlobal::strtmd, "255"},
        {"stryfje", &TGlobal::stryfje, "0"},
        {"strtq", &TGlobal::strtq, "1"},
        {"strwq", &TGlobal::strwq, "0"},
        {"strmj", &TGlobal::strmj, "0"},
        {"strhelptell", &TGlobal::strhelptell, ""},
        {"strcpdz", &TGlobal::strcpdz, ""},
        {"strdy40", &TGlobal::strdy40, ""},
        {"strdy10", &TGlobal::strdy10, ""},
        {"strcg30", &TGlobal::strcg30, "2"},
        {"strzdsj", &TGlobal::strzdsj, "30"},
        {"strsfjr", &TGlobal::strsfjr, "是"},
        {"str_server", &TGlobal::str_server, "127.0.0.1"},
        {"strjczy", &TGlobal::strjczy, "admin"},
        {"strjdyz", &TGlobal::strjdyz, "否"},
        {"strleft", &TGlobal::strleft, "1"},
    };
    return k;
}

// "C:/app/Judge.EXE" becomes "C:/app/Judge.ini"; a name without .exe just gets ".ini" appended.
QString TGlobal::iniPathFor(const QString &programFile)
{
    QString base = programFile;
    if (base.endsWith(QStringLiteral(".exe"), Qt::CaseInsensitive))
        base.chop(4);
    return base + QStringLiteral(".ini");
}

TGlobal::TGlobal()
    : TGlobal(iniPathFor(QCoreApplication::applicationFilePath()))
{
}

TGlobal::TGlobal(const QString &iniPath)
    : m_iniPath(iniPath)
{
    Load();
}

TGlobal::~TGlobal()
{
    // Only std::exception is caught and logged; if the save fails, the values set since loading
    // are lost.
    try {
        Save();
    } catch (const std::exception &e) {
        qWarning() << "settings not saved:" << e.what();
    }
}

void TGlobal::Load()
{
    // Everything is reset first, so a key missing from the file, or a second Load, never keeps an
    // older value.
    for (const Key &k : keys())
        this->*k.field = QString::fromUtf8(k.defaultValue);
    database = DatabaseSettings();
    m_otherSections.clear();

    QFile f(m_iniPath);
    if (!f.open(QIODevice::ReadOnly | QIODevice::Text))
        return; // no file: the defaults
    QTextStream in(&f);
    QString section;
    QStringList otherBlock;
    auto flushOther = [&] {
        // Save puts one blank line between sections: keeping the ones read as
        // well would add a line with every save.
        while (!otherBlock.isEmpty() && otherBlock.last().trimmed().isEmpty())
            otherBlock.removeLast();
        if (!otherBlock.isEmpty())
            m_otherSections << otherBlock.join(u'\n') + u'\n';
        otherBlock.clear();
    };
    // As the ini readers of the platform the file comes from: the first
    // occurrence of a key counts.
    QSet<const QString *> seen;
    while (!in.atEnd()) {
        const QString raw = in.readLine();
        const QString line = raw.trimmed();
        if (line.startsWith(u'[') && line.endsWith(u']')) {
            flushOther();
            section = line.mid(1, line.size() - 2).trimmed().toLower();
            // The header of a foreign section is kept with its lines, in its original spelling.
            if (section != kJudge && section != kDatabase)
                otherBlock << raw;
            continue;
        }
        if (section != kJudge && section != kDatabase) {
            // Lines before the first header have no section and are dropped, so Save does not
            // write them back.
            if (!section.isEmpty())
                otherBlock << raw;
            continue;
        }
        if (line.isEmpty() || line.startsWith(u';') || line.startsWith(u'#'))
            continue;
        const int eq = line.indexOf(u'=');
        if (eq <= 0)
            continue;
        const QString key = line.left(eq).trimmed();
        const QString value = line.mid(eq + 1).trimmed();
        QString *field = nullptr;
        if (section == kJudge) {
            for (const Key &k : keys())
                if (key.compare(QLatin1String(k.name), Qt::CaseInsensitive) == 0)
                    field = &(this->*k.field);
        } else {
            for (const DbKey &k : kDbKeys)
                if (key.compare(QLatin1String(k.name), Qt::CaseInsensitive) == 0)
                    field = &(database.*k.field);
        }
        if (field && !seen.contains(field)) {
            seen.insert(field);
            *field = value;
        }
    }
    // The last foreign section ends with the file rather than with a header, so it is flushed
    // here.
    flushOther();
}

void TGlobal::Save()
{
    QString text = QStringLiteral("[Judge]\n");
    for (const Key &k : keys())
        text += QString::fromLatin1(k.name) + u'=' + this->*k.field + u'\n';
    text += QStringLiteral("\n[database]\n");
    for (const DbKey &k : kDbKeys)
        text += QString::fromLatin1(k.name) + u'=' + database.*k.field + u'\n';
    // Each kept block already ends in a newline; the one prepended gives back the single blank
    // line that Load trimmed.
    for (const QString &block : m_otherSections)
        text += u'\n' + block;

    // Written aside and renamed, so a failed save never leaves half a file.
    QSaveFile f(m_iniPath);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Text) || f.write(text.toUtf8()) < 0 || !f.commit())
        throw std::runtime_error(
            QStringLiteral("无法保存设置文件 %1：%2").arg(m_iniPath, f.errorString()).toStdString());
}

} // namespace quorvel
