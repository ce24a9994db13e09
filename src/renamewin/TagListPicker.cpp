#include "TagListPicker.h"

#include "AppState.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QScopedValueRollback>
#include <QEvent>
#include <QKeyEvent>
#include <QListWidget>
#include <QPushButton>
#include <utility>

namespace renamewin {

namespace {
constexpr int ClientWidth = 2940;
}

TagListPicker::TagListPicker(AppState &app, TokenPickers &pickers, PickerKind kind,
                             const QString &caption, const QStringList &items,
                             int clientHeightTwips)
    : TokenPicker(app, pickers, kind, caption, ClientWidth, clientHeightTwips, true)
{
    list1 = m_layout.list(this, QStringLiteral("list1"), {60, 60, ClientWidth - 120, clientHeightTwips - 660});
    list1->setToolTip(QStringLiteral("Double Click to change"));
    list1->addItems(items);
    Command1 = m_layout.button(this, QStringLiteral("Command1"), QStringLiteral("OK"),
                               {(ClientWidth - 1215) / 2, clientHeightTwips - 495, 1215, 375});
    list1->installEventFilter(this);
    list1->viewport()->installEventFilter(this);

    // A press or a key that moves the selection picks through the row change; a click on the
    // row that was already selected picks again (the field may have changed since). A row that
    // becomes current otherwise (the remembered one, the list taking the focus) picks nothing.
    connect(list1, &QListWidget::currentRowChanged, this, [this](int row) {
        if (row >= 0 && m_userMoves)
            chosen(m_pressing);
    });
    connect(list1, &QListWidget::itemClicked, this, [this](QListWidgetItem *item) {
        if (list1->row(item) == m_rowAtPress)
            chosen(true);
    });
    connect(list1, &QListWidget::itemDoubleClicked, this, [this] {
        m_chosen = true;
        list1_DblClick();
    });
    connect(Command1, &QPushButton::clicked, this, &TagListPicker::Command1_Click);
}

void TagListPicker::chosen(bool byClick)
{
    m_chosen = true;
    list1_Click();
    // Closed once the click is over, so that its release does not reach the window below.
    if (byClick && handsOverOnClick())
        m_closeAfterClick = true;
}

void TagListPicker::Command1_Click()
{
    // The row shown selected since the picker opened is written now, as a click on it would.
    if (!m_chosen && list1->currentRow() >= 0)
        chosen();
    close();
}

bool TagListPicker::leavesCellToPictureDate() const
{
    const auto *field = qobject_cast<const QComboBox *>(m_app.TokenTargetCombo.data());
    return field && field->currentText().contains(QLatin1String("$Exif_date"));
}

bool TagListPicker::eventFilter(QObject *watched, QEvent *event)
{
    const bool press = watched == list1->viewport() && event->type() == QEvent::MouseButtonPress;
    const bool key = watched == list1 && event->type() == QEvent::KeyPress;
    const bool release = watched == list1->viewport() && event->type() == QEvent::MouseButtonRelease;
    if (key && !m_userMoves) {
        // Return in the list is "OK", as a double-click is: the keys that chose a row close the
        // picker too.
        const auto *k = static_cast<QKeyEvent *>(event);
        if ((k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) && k->modifiers() == Qt::NoModifier) {
            Command1_Click();
            return true;
        }
    }
    if ((press || key) && !m_userMoves) {
        if (press)
            m_rowAtPress = list1->currentRow();
        // The list handles the event here, with the picker knowing that the user moves.
        const QScopedValueRollback moving(m_userMoves, true);
        const QScopedValueRollback pressing(m_pressing, press);
        QCoreApplication::sendEvent(watched, event);
        return true;
    }
    if (release && !m_releasing) {
        // The list handles the release (a click on the selected row picks it again there); a
        // pick that hands over closes the picker after it.
        {
            const QScopedValueRollback releasing(m_releasing, true);
            QCoreApplication::sendEvent(watched, event);
        }
        if (std::exchange(m_closeAfterClick, false))
            close();
        return true;
    }
    return TokenPicker::eventFilter(watched, event);
}

} // namespace renamewin
