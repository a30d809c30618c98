/*
 * Loads Qt's German base texts into the application and sets the German locale on a window.
 */
#include "germantexts.h"

#include <QCoreApplication>
#include <QDir>
#include <QTranslator>
#include <QWidget>

namespace korvelund {

QString installGermanQtTexts(QCoreApplication& app, const QString& folder) {
    // The application does not take ownership on installing, so the translator is made its child
    // and lives as long as it does.
    auto* translator = new QTranslator(&app);
    // The search falls back from qtbase_de_DE to qtbase_de.
    if (translator->load(QLocale(QLocale::German, QLocale::Germany), QStringLiteral("qtbase"),
                         QStringLiteral("_"), folder)) {
        QCoreApplication::installTranslator(translator);
        return {};
    }
    delete translator;
    return QStringLiteral("Qts deutsche Texte fehlen (keine qtbase_de.qm in %1): Knöpfe, Datei- "
                          "und Druckdialoge von Qt erscheinen deshalb englisch. Abhilfe: das "
                          "Paket qt6-translations-l10n installieren (sudo apt install "
                          "qt6-translations-l10n).")
        .arg(QDir::toNativeSeparators(folder));
}

void speakGerman(QWidget& window) {
    window.setLocale(QLocale(QLocale::German, QLocale::Germany));
}

} // namespace korvelund
