#pragma once

#include "aboutsources.h"

#include <QDialog>

class QFrame;
class QLabel;
class QPushButton;

namespace korvelund {

// The modal About window: who makes the program, its version, the machine's
// memory figures and a link to the maker's web site. It keeps nothing: make a
// new one for each opening, its figures are read when it is made.
class AboutWindow : public QDialog {
    Q_OBJECT

public:
    // Longest address the link hands on; longer ones are cut.
    static constexpr int MaxAddressLength = 255;

    explicit AboutWindow(QWidget* parent = nullptr, AboutSources sources = {});

    // Makes the window, captions it "About Korvelund", shows it modally and
    // releases it again, also when showing it fails.
    static void showModal(QWidget* parent, const AboutSources& sources = {});

public slots:
    // Opens the maker's web address with "?GHome" appended; a failure to open
    // it is ignored.
    void lblBrimtalClick();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildLayout();
    // Fills in the version, the memory figures and the user line; the
    // constructor ends with it.
    void FormCreate();

    // Controls, named as in the layout (tests find them by object name).
    QFrame* Panel1 = nullptr;
    QFrame* Panel2 = nullptr;
    QPushButton* BitBtn1 = nullptr;
    QLabel* lblVisit = nullptr;
    QLabel* lblBrimtal = nullptr;
    QFrame* Panel3 = nullptr;
    QFrame* Panel4 = nullptr;
    QLabel* Image1 = nullptr;
    QLabel* Label1 = nullptr;
    QLabel* Label5 = nullptr;
    QLabel* Label2 = nullptr;
    QLabel* lblUser = nullptr;
    QFrame* Bevel1 = nullptr;
    QLabel* Label3 = nullptr;
    QLabel* PhysMem = nullptr;
    QLabel* Label4 = nullptr;
    QLabel* FreeRes = nullptr;
    QLabel* Label6 = nullptr;
    QLabel* lblFreeForApp = nullptr;

    AboutSources m_sources;
};

} // namespace korvelund
