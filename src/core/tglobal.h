#pragma once

#include <QList>
#include <QString>
#include <QStringList>

namespace quorvel {

// Where the database is: the ini file's [database] section.
struct DatabaseSettings {
    QString driver = QStringLiteral("sqlite"); // sqlite | postgres
    QString file = QStringLiteral("dat/ycdb.sqlite"); // relative to the program's folder
    QString port = QStringLiteral("8829");
    QString database = QStringLiteral("ycdb");
    QString user = QStringLiteral("sa");
    QString password; // empty: libpq's own sources (~/.pgpass)
    QString cardkey = QStringLiteral("qrv"); // member-card password cipher key
    // Passwords a new installation starts with (change them after the first login).
    QString adminpassword = QStringLiteral("1"); // the built-in operator "admin"
    QString defaultpassword = QStringLiteral("888"); // manual discount and cards without a password
};

// The settings of one counter PC, kept in an ini file beside the program.
class TGlobal {
public:
    TGlobal(); // the ini file named after the running program
    explicit TGlobal(const QString &iniPath);
    ~TGlobal(); // saves; never throws
    TGlobal(const TGlobal &) = delete;
    TGlobal &operator=(const TGlobal &) = delete;

    static QString iniPathFor(const QString &programFile);

    void Load();
    void Save(); // throws std::runtime_error when the file cannot be written
    QString iniPath() const { return m_iniPath; }

    QString server_name;
    QString strfd;
    QString strtmd;
    QString stryfje;
    QString strtq;
    QString strwq;
    QString strmj;
    QString strhelptell;
    QString strcpdz;
    QString strdy40;
    QString strdy10;
    QString strcg30;
    QString strzdsj;
    QString strsfjr;
    QString str_server;
    QString strjczy;
    QString strjdyz;
    QString strleft;

    DatabaseSettings database;

private:
    struct Key {
        const char *name;
        QString TGlobal::*field;
        const char *defaultValue;
    };
    static const QList<Key> &keys();

    QString m_iniPath;
    QStringList m_otherSections; // sections we do not own, kept as they were
};

} // namespace quorvel
