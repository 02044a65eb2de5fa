// One section of the per-user profile (QSettings, organisation
// "Quelm ORSTAVEN", application = the product title), with the semantics of
// the framework's profile calls: integers are unsigned 32-bit DWORD values
// read with the caller's current value as the default, real numbers are "%f"
// texts read back only when non-empty. Value names are used byte-exact.
#pragma once

#include <QSettings>
#include <QString>

#include <cstdint>
#include <optional>

class CSettingsProfile {
public:
    // Opens the section; writes reach the file when the object goes away.
    explicit CSettingsProfile(const QString& section);

    // The stored DWORD, or `current` when the value is missing or not a number.
    std::uint32_t GetInt(const QString& name, std::uint32_t current) const;
    void WriteInt(const QString& name, std::uint32_t value);

    // The stored text; empty when the value is missing.
    QString GetString(const QString& name) const;
    void WriteString(const QString& name, const QString& value);

    // The stored real, converted as the C library's atof does (C locale), or
    // nothing when the text is missing or empty.
    std::optional<double> GetReal(const QString& name) const;
    // Writes the value as "%f" text in the C locale.
    void WriteReal(const QString& name, double value);

    // One value with a direction flag (true saves): the shapes most fields use.
    void ExchangeReal(bool save, const QString& name, float& field);
    void ExchangeReal(bool save, const QString& name, double& field);
    void ExchangeInt(bool save, const QString& name, std::int32_t& field);
    void ExchangeByte(bool save, const QString& name, std::uint8_t& field);
    // A flag is stored as 0 or 1; any non-zero stored value reads as 1.
    void ExchangeFlag(bool save, const QString& name, std::uint8_t& field);

private:
    // The key of a value in this section: '/' and '\' would open a
    // sub-section in QSettings, so they are escaped.
    static QString KeyOf(const QString& name);

    mutable QSettings m_settings;
};
