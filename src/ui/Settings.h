#pragma once

#include "commands/WindowSettings.h"

#include <QSettings>

namespace orbelin {

// The window's settings in Qt's settings file (~/.config/Orbelin/Orbelin.conf).
class Settings final : public SettingsStore
{
public:
    std::string remembered(const std::string& name) const override
    {
        return QSettings("Orbelin", "Orbelin").value(QString::fromStdString(name)).toString().toStdString();
    }
    void remember(const std::string& name, const std::string& value) override
    {
        QSettings("Orbelin", "Orbelin").setValue(QString::fromStdString(name), QString::fromStdString(value));
    }
};

} // namespace orbelin
