#pragma once
// Qt's own texts (the buttons, labels and tips of its standard dialogs, the edit menus of its
// entry fields) in Chinese, as every other text of the program is.

class QCoreApplication;
class QTranslator;

// Loads Qt's Chinese translations from Qt's translations folder and installs them in `app`,
// which owns them from then on. Returns the installed translator, or null when they could not
// be loaded; Qt's texts then stay in English.
QTranslator* installQtTranslations(QCoreApplication& app);
