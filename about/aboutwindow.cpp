/*
 * Builds the About dialog from fixed pixel coordinates and fills it from the sources handed in.
 * The constructor runs three stages in order: register the icon resource, create the controls,
 * then write the version and memory texts into them. The last stage also widens the labels to
 * their final text and shifts the link, so it needs both the controls and the texts in place.
 * Figures are read once, during construction. Afterwards a left click on the link travels through
 * the event filter to the opener held in the sources.
 */
#include "aboutwindow.h"

#include "makerinfo.h"
#include "memorystatus.h"
#include "versioninfo.h"

#include <QEvent>
#include <QFrame>
#include <QLabel>
#include <QLocale>
#include <QMouseEvent>
#include <QPushButton>
#include <QScreen>
#include <QStyle>

// The icon lives in this static library's resources, which the linker only
// keeps when something refers to them; Q_INIT_RESOURCE does, and must be
// called outside any namespace.
static void initAboutResources() {
    Q_INIT_RESOURCE(about);
}

namespace korvelund {

namespace {

// The panels fill this area with a 2 pixel rim: 2 + 501 + 2 = 505 across and 2 + 180 + 32 + 2 =
// 216 down. Changing either number means changing the panel rectangles in buildLayout too.
constexpr int ClientWidth = 505;
constexpr int ClientHeight = 216;
// Right edge of the link as laid out; a longer address grows to the left.
constexpr int LinkRightEdge = 392 + 99;
// Works out to 16 pixels: the caption is laid out to end at 304 + 72 = 376 and the link starts at
// 392. FormCreate keeps this gap when it moves both.
constexpr int VisitToLinkGap = 392 - (304 + 72);

// The style hint lets Qt pick another sans-serif family where the named one is not installed.
QFont makerFont(int pixelSize) {
    QFont font(QStringLiteral("MS Sans Serif"));
    font.setStyleHint(QFont::SansSerif);
    font.setPixelSize(pixelSize);
    font.setBold(true);
    return font;
}

// The geometry is relative to the parent, which also owns the panel and deletes it.
QFrame* makePanel(QWidget* parent, const char* name, QFrame::Shape shape, QFrame::Shadow shadow,
                  const QRect& geometry) {
    auto* panel = new QFrame(parent);
    panel->setObjectName(QString::fromLatin1(name));
    panel->setFrameStyle(shape | shadow);
    panel->setLineWidth(1);
    panel->setGeometry(geometry);
    return panel;
}

QLabel* makeLabel(QWidget* parent, const char* name, const QString& text, const QRect& geometry) {
    auto* label = new QLabel(text, parent);
    label->setObjectName(QString::fromLatin1(name));
    label->setGeometry(geometry);
    return label;
}

// Labels size themselves to their text, as they do in the layout; they never
// get narrower than laid out.
void growToText(QLabel* label) {
    label->resize(qMax(label->width(), label->sizeHint().width()), label->height());
}

// Whole kilobytes with the locale's thousands separator: "16.777.216 KB".
QString formatKilobytes(quint64 bytes) {
    // The fraction is rounded, not cut: 1700 bytes are 1.66 kilobytes and read "2 KB".
    const double kilobytes = static_cast<double>(bytes) / 1024.0;
    return QLocale().toString(kilobytes, 'f', 0) + QStringLiteral(" KB");
}

} // namespace

AboutWindow::AboutWindow(QWidget* parent, AboutSources sources)
    : QDialog(parent)
    , m_sources(std::move(sources)) {
    // Has to come before buildLayout, which loads the icon pixmap from these resources.
    initAboutResources();
    buildLayout();
    FormCreate();
}

void AboutWindow::showModal(QWidget* parent, const AboutSources& sources) {
    // On the stack so the window is released however exec() ends.
    AboutWindow dlg(parent, sources);
    // Extends the "About" set by buildLayout; a window made directly through the constructor keeps
    // the short title.
    dlg.setWindowTitle(dlg.windowTitle() + QStringLiteral(" Korvelund"));
    dlg.exec();
}

// Creates the controls with their starting texts. Positions count from the parent panel, not from
// the window: Panel2 sits at (2, 182), so the Ok button at (4, 4) appears at (6, 186) in the
// window.
void AboutWindow::buildLayout() {
    setObjectName(QStringLiteral("frmAbout"));
    setWindowTitle(QStringLiteral("About"));
    setModal(true);
    QFont windowFont = font();
    // Given in pixels because the coordinates below are pixels as well; labels without a font of
    // their own inherit it.
    windowFont.setPixelSize(13);
    setFont(windowFont);
    setFixedSize(ClientWidth, ClientHeight);

    Panel1 = makePanel(this, "Panel1", QFrame::Box, QFrame::Raised,
                       QRect(0, 0, ClientWidth, ClientHeight));
    Panel2 = makePanel(Panel1, "Panel2", QFrame::Panel, QFrame::Sunken, QRect(2, 182, 501, 32));
    Panel3 = makePanel(Panel1, "Panel3", QFrame::Panel, QFrame::Sunken, QRect(2, 2, 501, 180));
    Panel4 = makePanel(Panel3, "Panel4", QFrame::Panel, QFrame::Sunken, QRect(1, 1, 499, 178));

    BitBtn1 = new QPushButton(style()->standardIcon(QStyle::SP_DialogOkButton),
                              QStringLiteral("Ok"), Panel2);
    BitBtn1->setObjectName(QStringLiteral("BitBtn1"));
    BitBtn1->setGeometry(4, 4, 75, 25);
    BitBtn1->setDefault(true);
    connect(BitBtn1, &QPushButton::clicked, this, &QDialog::accept);

    lblVisit =
        makeLabel(Panel2, "lblVisit", QStringLiteral("Please Visit :"), QRect(304, 8, 72, 17));
    lblBrimtal = makeLabel(Panel2, "lblBrimtal", QString::fromUtf8(makerinfo::WebAddress),
                           QRect(392, 12, 99, 13));
    QFont linkFont = makerFont(11);
    linkFont.setUnderline(true);
    lblBrimtal->setFont(linkFont);
    QPalette linkPalette = lblBrimtal->palette();
    linkPalette.setColor(QPalette::WindowText, Qt::blue);
    lblBrimtal->setPalette(linkPalette);
    lblBrimtal->setCursor(Qt::PointingHandCursor);
    // QLabel has no clicked signal, so the window watches the label's mouse events itself, see
    // eventFilter.
    lblBrimtal->installEventFilter(this);

    Image1 = makeLabel(Panel4, "Image1", QString(), QRect(8, 8, 32, 32));
    const QPixmap icon(QString::fromUtf8(makerinfo::IconResource));
    Image1->setPixmap(icon);
    // A pixmap that could not be loaded is null and has an empty size; resizing to it would
    // collapse the label, so the laid out 32 x 32 stays.
    if (!icon.isNull())
        Image1->resize(icon.size());

    Label1 = makeLabel(Panel4, "Label1", QString::fromUtf8(makerinfo::Name), QRect(48, 6, 153, 16));
    Label1->setFont(makerFont(13));
    Label5 = makeLabel(Panel4, "Label5", QString::fromUtf8(makerinfo::Description),
                       QRect(48, 24, 158, 16));
    Label5->setFont(makerFont(13));
    Label2 = makeLabel(Panel4, "Label2", QString::fromUtf8(makerinfo::LegalNotice),
                       QRect(8, 45, 146, 17));
    // The text is a placeholder until FormCreate replaces it.
    lblUser = makeLabel(Panel4, "lblUser", QStringLiteral("lblUser"), QRect(8, 64, 41, 17));

    Bevel1 = makePanel(Panel4, "Bevel1", QFrame::HLine, QFrame::Sunken, QRect(13, 86, 480, 2));

    Label3 = makeLabel(Panel4, "Label3", QStringLiteral("Physical Memory Available to Windows:"),
                       QRect(12, 97, 230, 17));
    // Seven pixels are room for the single "0"; growToText makes space for the real figure later.
    PhysMem = makeLabel(Panel4, "PhysMem", QStringLiteral("0"), QRect(280, 97, 7, 17));
    Label4 = makeLabel(Panel4, "Label4", QStringLiteral("Memory in Use:"), QRect(12, 119, 92, 17));
    FreeRes = makeLabel(Panel4, "FreeRes", QStringLiteral("0"), QRect(280, 119, 7, 17));
    Label6 =
        makeLabel(Panel4, "Label6", QStringLiteral("Application Memory:"), QRect(12, 140, 121, 17));
    lblFreeForApp = makeLabel(Panel4, "lblFreeForApp", QStringLiteral("0"), QRect(280, 140, 7, 17));

    // Centred on the screen rather than on the main window.
    if (const QScreen* shown = screen())
        move(shown->availableGeometry().center() - rect().center());
}

// Must run once only, after buildLayout: it appends to a label's text and moves controls from
// their laid out places.
void AboutWindow::FormCreate() {
    const VersionInfo version = ReadVersionInfo(m_sources.versionRecord);
    // Turns the legal notice into, for example, "© 2026 Korvelund; V0.1.0". When the record has no
    // file version the text ends in "; V<>".
    Label2->setText(Label2->text() + QStringLiteral("; V") +
                    version.value(VersionInfo::FileVersion));

    // Unreadable figures leave the labels at their "0".
    if (const auto memory = MemoryStatus::readMeminfo(m_sources.meminfoPath)) {
        PhysMem->setText(formatKilobytes(memory->totalPhys));
        // This label shows the share in use, matching its caption "Memory in Use:". The doubled
        // percent sign prints a single one, as in "37 %".
        FreeRes->setText(QString::asprintf("%d %%", static_cast<int>(memory->memoryLoad)));
        lblFreeForApp->setText(formatKilobytes(memory->availPhys));
    }

    lblUser->setText(QStringLiteral("Free Version"));

    // Comes after the last setText, because the size hint follows the text a label holds at that
    // moment. The link's width must also be final before the check below.
    for (QLabel* label : {lblVisit, lblBrimtal, Label1, Label5, Label2, lblUser, Label3, PhysMem,
                          Label4, FreeRes, Label6, lblFreeForApp})
        growToText(label);
    // Our address is wider than the room laid out for it: keep the link's
    // right edge and move it and its caption to the left.
    if (lblBrimtal->x() + lblBrimtal->width() > LinkRightEdge) {
        // Example: a link grown to 180 pixels moves to 491 - 180 = 311, and a caption 72 wide then
        // moves to 311 - 16 - 72 = 223. The link goes first, since the caption's place is worked
        // out from it.
        lblBrimtal->move(LinkRightEdge - lblBrimtal->width(), lblBrimtal->y());
        lblVisit->move(qMin(lblVisit->x(), lblBrimtal->x() - VisitToLinkGap - lblVisit->width()),
                       lblVisit->y());
    }
}

// Takes the address from the label's own text, so what is shown is what gets opened. The cut is
// made after appending, so an overlong address loses its end, the suffix first.
void AboutWindow::lblBrimtalClick() {
    const QString address =
        (lblBrimtal->text() + QStringLiteral("?") + QStringLiteral("GHome")).left(MaxAddressLength);
    // Calling an empty std::function throws, so sources without an opener make the click do
    // nothing.
    if (m_sources.openUrl)
        m_sources.openUrl(address);
}

// Treats a left button release inside the label as a click; releasing after dragging off the label
// does nothing.
bool AboutWindow::eventFilter(QObject* watched, QEvent* event) {
    if (watched == lblBrimtal && event->type() == QEvent::MouseButtonRelease) {
        // The cast is valid because the event type was checked just before.
        const auto* mouse = static_cast<QMouseEvent*>(event);
        if (mouse->button() == Qt::LeftButton &&
            lblBrimtal->rect().contains(mouse->position().toPoint()))
            lblBrimtalClick();
    }
    // The click is acted on but not swallowed: the base class decides whether the label gets the
    // event too.
    return QDialog::eventFilter(watched, event);
}

} // namespace korvelund
