// The main window's controls and where they sit; the behaviour is in frmMain.cpp and
// frmMainFolders.cpp.
#include "frmMain.h"

#include "CommandBars.h"
#include "FolderTree.h"
#include "ListViewEditableWidget.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QSplitter>
#include <QStatusBar>
#include <QTimer>
#include <QVBoxLayout>

namespace mainwin {

namespace {

// Builds the main window's widget tree and stores each control in a member that frmMain.cpp and
// frmMainFolders.cpp use. buildControls runs the steps in order: command bars and the FileList
// menu, a horizontal splitter with the folder pane on the left and the file-list pane on the
// right, a bottom pane holding the message log and action buttons, the status bar, a one-second
// timer and two lists kept out of every layout. Each pane-building method creates its widgets with
// the pane as parent and returns the pane for the caller to place. Most controls get an object
// name through named(), so they can be found by name.
template <class W>
W *named(W *widget, const char *name)
{
    widget->setObjectName(QLatin1String(name));
    return widget;
}

// The tooltip is set only for a non-empty string, so Command8 and cmdPref, which pass QString(),
// get none.
QPushButton *button(const char *name, const QString &caption, const QString &toolTip, QWidget *parent)
{
    auto *b = named(new QPushButton(caption, parent), name);
    if (!toolTip.isEmpty())
        b->setToolTip(toolTip);
    return b;
}

} // namespace

void frmMain::buildControls()
{
    setObjectName(QStringLiteral("frmMain"));
    setWindowTitle(QStringLiteral("Morvane"));
    CommandBars1 = new CommandBars(this);
    // buildFileListMenu inserts its menu before the last action already in the menu bar, or
    // appends it when the bar is empty, so it runs after CommandBars is created.
    buildFileListMenu();

    auto *splitter = named(new QSplitter(Qt::Horizontal, this), "splitMain");
    splitter->addWidget(buildFolderPane());
    splitter->addWidget(buildListPane());
    // With stretch 0 and 1, a resized window widens only the list pane and the folder pane keeps
    // its width; 260 and 640 are the starting widths.
    splitter->setStretchFactor(0, 0);
    splitter->setStretchFactor(1, 1);
    splitter->setSizes({260, 640});
    // Neither pane can be dragged down to zero width, so the tree and the list stay reachable.
    splitter->setChildrenCollapsible(false);

    auto *central = new QWidget(this);
    auto *layout = new QVBoxLayout(central);
    layout->setContentsMargins(6, 6, 6, 4);
    // Stretch 1 gives all extra height to the splitter; the bottom pane keeps its own height
    // because Text2 is capped at 92 pixels.
    layout->addWidget(splitter, 1);
    layout->addWidget(buildBottomPane());
    setCentralWidget(central);
    buildStatusBar();

    // The timer is only created here with a 1000 ms interval and is not started.
    Timer1 = new QTimer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    Timer1->setInterval(1000);

    // The hidden lists need no face.
    LVW = named(new filelist::ListViewEditable(this), "LVW");
    lvw3 = named(new filelist::ListViewEditable(this), "lvw3");
    resize(920, 690);
}

QWidget *frmMain::buildFolderPane()
{
    auto *pane = new QWidget(this);
    ftv = new FolderTree(pane);
    ftv->setMinimumWidth(180);
    Check6 = named(new QCheckBox(QStringLiteral("Multiple Folder Select Mode"), pane), "Check6");
    Check2 = named(new QCheckBox(QStringLiteral("&Search Subfolders"), pane), "Check2");
    Command2 = button("Command2", QStringLiteral("Re&fresh Folders"),
                      QStringLiteral("Click to Refresh folder view in case of addition/deletion of folder(s)."), pane);
    cmdStopSrch = button("cmdStopSrch", QStringLiteral("S&top Search"),
                         QStringLiteral("Click to Stop Searching the Subfolders."), pane);

    auto *buttons = new QHBoxLayout;
    buttons->addWidget(Command2);
    buttons->addWidget(cmdStopSrch);
    auto *layout = new QVBoxLayout(pane);
    layout->setContentsMargins(0, 0, 0, 0);
    // Stretch 1 lets the tree take the pane's spare height, with the checkboxes and button rows
    // below it at their natural size.
    layout->addWidget(ftv, 1);
    layout->addWidget(Check6);
    layout->addWidget(Check2);
    layout->addLayout(buttons);
    // This row holds the BookMarks button and the "+" button, built in frmMainTools.cpp with this
    // pane as their parent.
    layout->addLayout(buildBookmarkButtons(pane));
    return pane;
}

QWidget *frmMain::buildListPane()
{
    auto *pane = new QWidget(this);

    auto *typeLabel = new QLabel(QStringLiteral("File Type:"), pane);
    cmbFileType = named(new QComboBox(pane), "cmbFileType");
    // The combo is editable but set to NoInsert, so typed text stays in the edit field and is
    // never added to the drop-down list.
    cmbFileType->setEditable(true);
    cmbFileType->setInsertPolicy(QComboBox::NoInsert);
    cmbFileType->setMinimumWidth(150);
    typeLabel->setBuddy(cmbFileType);

    fraFilter = named(new QGroupBox(QStringLiteral("Filter Filenames"), pane), "fraFilter");
    txtFilter = named(new QLineEdit(fraFilter), "txtFilter");
    txtFilter->setToolTip(QStringLiteral("Filter select files"));
    txtFilter->setClearButtonEnabled(true);
    auto *filterLayout = new QHBoxLayout(fraFilter);
    filterLayout->setContentsMargins(6, 2, 6, 4);
    filterLayout->addWidget(txtFilter);

    Check1 = named(new QCheckBox(QStringLiteral("Check All"), pane), "Check1");
    Check1->setToolTip(QStringLiteral("Check all files in File view"));
    chkOnTop = named(new QCheckBox(QStringLiteral("On Top"), pane), "chkOnTop");
    chkOnTop->setToolTip(QStringLiteral("Select to make this window topmost."));

    auto *typeBox = new QVBoxLayout;
    typeBox->addWidget(typeLabel);
    typeBox->addWidget(cmbFileType);
    auto *checks = new QVBoxLayout;
    checks->addWidget(Check1);
    checks->addWidget(chkOnTop);
    auto *top = new QHBoxLayout;
    top->addLayout(typeBox);
    top->addWidget(fraFilter, 1);
    top->addLayout(checks);

    // lvw2 is the address of the control that the wrapper widget returns, not a second widget. The
    // wrapper and its control both carry the name "lvw2".
    lvw2Widget = named(new filelist::ListViewEditableWidget(pane), "lvw2");
    lvw2 = &lvw2Widget->control();
    lvw2->setObjectName(QStringLiteral("lvw2"));

    // A read-only count field that starts at "0". It sits right-aligned beside the "items" label
    // at the right end of the row.
    txtPlot = named(new QLineEdit(QStringLiteral("0"), pane), "txtPlot");
    txtPlot->setReadOnly(true);
    txtPlot->setMaximumWidth(70);
    txtPlot->setAlignment(Qt::AlignRight);
    Label4 = named(new QLabel(QStringLiteral("items"), pane), "Label4");
    auto *count = new QHBoxLayout;
    count->addStretch();
    count->addWidget(txtPlot);
    count->addWidget(Label4);

    auto *layout = new QVBoxLayout(pane);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addLayout(top);
    layout->addWidget(lvw2Widget, 1);
    layout->addLayout(count);
    return pane;
}

QWidget *frmMain::buildBottomPane()
{
    auto *pane = new QWidget(this);
    Text2 = named(new QPlainTextEdit(pane), "Text2");
    Text2->setReadOnly(true);
    Text2->setMaximumHeight(92);
    // Searched folders' paths run long: a line wider than the pane wraps, between words where it
    // can and anywhere in a path that has none, so every message reads whole without scrolling.
    Text2->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    Text2->setWordWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);

    cmdRename = button("cmdRename", QStringLiteral("&Rename"), QStringLiteral("Click to bring up the Renamer Window"), pane);
    QFont bold = cmdRename->font();
    bold.setBold(true);
    cmdRename->setFont(bold);
    cmdRename->setMinimumHeight(40);
    Command1 = button("Command1", QStringLiteral("&Attributes"), QStringLiteral("Click to Change Attributes."), pane);
    Command8 = button("Command8", QStringLiteral("Filelists"), QString(), pane);
    cmdPref = button("cmdPref", QStringLiteral("Preferences"), QString(), pane);
    cmdQuit = button("cmdQuit", QStringLiteral("&Quit"), QStringLiteral("Click to Exit "), pane);

    auto *buttons = new QGridLayout;
    // Rename spans both grid rows in column 0, at least 120 pixels wide. The other four buttons
    // fill a 2×2 block to its right.
    buttons->addWidget(cmdRename, 0, 0, 2, 1);
    buttons->addWidget(Command1, 0, 1);
    buttons->addWidget(Command8, 1, 1);
    buttons->addWidget(cmdPref, 0, 2);
    buttons->addWidget(cmdQuit, 1, 2);
    buttons->setColumnMinimumWidth(0, 120);

    auto *layout = new QHBoxLayout(pane);
    layout->setContentsMargins(0, 4, 0, 0);
    layout->addWidget(Text2, 1);
    layout->addLayout(buttons);
    return pane;
}

void frmMain::buildStatusBar()
{
    QStatusBar *bar = statusBar();
    Label10 = named(new QLabel(QStringLiteral("Ready"), bar), "Label10");
    Label10->setMinimumWidth(160);
    ProgBarM = named(new QProgressBar(bar), "ProgBarM");
    // setRange(0, 0) first makes the bar a busy indicator. setMaximum(100) then widens the range
    // to 0–100, so with value 0 the bar shows as empty rather than animating.
    ProgBarM->setRange(0, 0);
    ProgBarM->setMaximum(100);
    ProgBarM->setValue(0);
    ProgBarM->setTextVisible(false);
    ProgBarM->setMaximumHeight(14);
    ProgBarM->setMinimumWidth(200);
    Label17 = named(new QLabel(QStringLiteral("Contact Us"), bar), "Label17");
    // The label itself shows only "Contact Us". The target is kept in the dynamic "Tag" property,
    // and the underline and hand cursor make the label look like a link.
    Label17->setProperty("Tag", QStringLiteral("https://morvane.example.org/contact"));
    Label17->setCursor(Qt::PointingHandCursor);
    QFont link = Label17->font();
    link.setUnderline(true);
    Label17->setFont(link);
    Label1 = named(new QLabel(bar), "Label1");
    Label1->setMinimumWidth(170);
    Label1->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // Label10 and ProgBarM are normal widgets on the left, where a temporary status message can
    // hide them; the permanent widgets stay visible on the right. The progress bar's stretch of 1
    // gives it the free width.
    bar->addWidget(Label10);
    bar->addWidget(ProgBarM, 1);
    bar->addPermanentWidget(Label17);
    bar->addPermanentWidget(Label1);
}

} // namespace mainwin
