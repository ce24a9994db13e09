#include "FormatPicker.h"

#include "AppState.h"
#include "ComboItemChoice.h"

#include <QComboBox>
#include <QPushButton>

namespace renamewin {

FormatPicker::FormatPicker(AppState &app, TokenPickers &pickers, PickerKind kind,
                           const QString &caption, const QStringList &items,
                           QString AppState::*remembered)
    : TokenPicker(app, pickers, kind, caption, 4575, 3345, false), m_remembered(remembered)
{
    cmbFirst = m_layout.combo(this, QStringLiteral("cmbFirst"), items, true, {240, 360, 4095, 315});
    Command1 = m_layout.button(this, QStringLiteral("Command1"), QStringLiteral("OK"), {1680, 2640, 1215, 375});
    connect(new ComboItemChoice(cmbFirst), &ComboItemChoice::chosen, this, &FormatPicker::cmbFirst_Click);
    connect(Command1, &QPushButton::clicked, this, &FormatPicker::Command1_Click);
}

QString FormatPicker::formatShownFirst() const
{
    const QString remembered = m_app.*m_remembered;
    if (!remembered.isEmpty())
        return remembered;
    // Nothing remembered yet: the format whose token the field holds already (the EXIF
    // picker's default picture date), else the first of the list, so that "OK" gives a token.
    const auto *field = qobject_cast<const QComboBox *>(m_app.TokenTargetCombo.data());
    if (field) {
        for (int i = 0; i < cmbFirst->count(); ++i)
            if (formatPickerToken(cmbFirst->itemText(i), m_app.TokenTargetText) == field->currentText())
                return cmbFirst->itemText(i);
    }
    return cmbFirst->itemText(0);
}

void FormatPicker::load()
{
    // A format is shown selected from the start; only a choice or "OK" writes it.
    const QString shown = formatShownFirst();
    const int index = cmbFirst->findText(shown);
    if (index >= 0)
        cmbFirst->setCurrentIndex(index);
    cmbFirst->setEditText(shown);
}

void FormatPicker::cmbFirst_Click()
{
    writeToken(formatPickerToken(cmbFirst->currentText(), m_app.TokenTargetText));
    m_app.*m_remembered = cmbFirst->currentText();
    m_chosen = true;
}

void FormatPicker::Command1_Click()
{
    // A text emptied by the user names no format: the field keeps what it holds.
    if (!cmbFirst->currentText().isEmpty())
        writeToken(formatPickerToken(cmbFirst->currentText(), m_app.TokenTargetText));
    close();
}

} // namespace renamewin
