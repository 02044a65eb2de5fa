// One section of the per-user settings file (QSettings, organisation
// "Quelm ORSTAVEN", application = the product title: the file
// "Quelm ORSTAVEN/<title>.conf" in $XDG_CONFIG_HOME, else ~/.config, and
// no other). Where anything but a regular file is at its path when a section
// or a batch opens, every value reads as missing and nothing is written, so
// that a FIFO there is never waited on. Integers are stored as
// unsigned 32-bit decimal texts, a negative int32 as its two's complement
// (-1 as 4294967295); a negative text down to INT32_MIN reads the same way,
// and a read keeps the caller's current value when the text is missing or
// not such a number. Reals are "%f" texts in the C locale, read back only
// when non-empty and finite. Value names are used byte-exact.
#pragma once

#include <QSettings>
#include <QString>

#include <cstdint>
#include <memory>
#include <optional>

class CSettingsProfile {
public:
    // Opens the section; writes reach the file when the object goes away, or
    // when the batch that is open ends.
    explicit CSettingsProfile(const QString& section);
    ~CSettingsProfile();
    CSettingsProfile(const CSettingsProfile&) = delete;
    CSettingsProfile& operator=(const CSettingsProfile&) = delete;

    // The stored unsigned 32-bit value, or `current` when the value is
    // missing or not a number.
    std::uint32_t GetInt(const QString& name, std::uint32_t current) const;
    void WriteInt(const QString& name, std::uint32_t value);

    // The stored text; empty when the value is missing.
    QString GetString(const QString& name) const;
    void WriteString(const QString& name, const QString& value);

    // The stored real, converted as the C library's atof does (C locale), or
    // nothing when the text is missing, empty or not a finite number ("nan",
    // "inf", an overflow): a hand-edited file never puts such a value into a
    // field, the field keeps what it has.
    std::optional<double> GetReal(const QString& name) const;
    // The same narrowed to a float; nothing as well when it is beyond the
    // float range.
    std::optional<float> GetFloat(const QString& name) const;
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
    // The key of a value in this section: '/' and '\' in the value name
    // would open a sub-section in QSettings, so they are escaped.
    QString KeyOf(const QString& name) const;

    QString m_section;
    std::unique_ptr<QSettings> m_own;  // null while a batch is open
    QSettings* m_settings;             // m_own, or the open batch's
};

// Gathers the profile writes made while it lives into one settings object,
// so that the file is written once, when the outermost batch ends, instead of
// once per section (every write rewrites the whole file). Batches nest; the
// sections opened meanwhile join the outermost one.
class CSettingsProfileBatch {
public:
    CSettingsProfileBatch();
    ~CSettingsProfileBatch();
    CSettingsProfileBatch(const CSettingsProfileBatch&) = delete;
    CSettingsProfileBatch& operator=(const CSettingsProfileBatch&) = delete;

    // The settings of the open batch, or nullptr when none is open.
    static QSettings* Current();
};
