#pragma once

#include <QString>

#include <optional>

// Where the base lives: a file path, or a PostgreSQL server given as
// "postgresql://user[:password]@host[:port]/base[?key=value&...]" ("postgres://" too). The
// settings file may hold the address with blanks around it, or between double quotes; the user,
// the password and the base may be percent-encoded ("%20" for a blank).
struct AdressePostgres
{
    QString utilisateur;
    QString motDePasse; // empty: libpq looks in ~/.pgpass
    QString hote = QStringLiteral("localhost");
    int port = 5432;
    QString base;
    // The other libpq keywords, "key=value" separated by ';' as Qt's driver takes them.
    QString options;
};

bool estAdressePostgres(const QString &texte);

// The address read; nothing, with the French reason in `refus`, when it cannot be used.
std::optional<AdressePostgres> lireAdressePostgres(const QString &texte, QString *refus = nullptr);

// The address as the owner may read it in a message: never its password.
QString adresseLisible(const AdressePostgres &adresse);
