/*
 * Exif field picker on a 5400-twip-high tag list. Its load step restores the last row, and a pick
 * writes either a tag token or, for the DateTime row, the date token followed by the picture-date
 * picker. The current row is stored again on unload.
 */
#include "formSelExif.h"

#include "AppState.h"
#include "TokenPickers.h"

#include <QListWidget>

namespace renamewin {

formSelExif::formSelExif(AppState &app, TokenPickers &pickers)
    : TagListPicker(app, pickers, PickerKind::Exif, QStringLiteral("Select Exif Data"),
                    exifTagItems(), 5400)
{
    setObjectName(QStringLiteral("formSelExif"));
}

void formSelExif::load()
{
    // A stored index that is negative or past the end, such as -1 or count(), selects nothing.
    const int index = m_app.LastListIndex;
    if (index >= 0 && index < list1->count())
        list1->setCurrentRow(index);
}

void formSelExif::pick(bool markDateChosen)
{
    const int index = list1->currentRow();
    if (index < 0)
        return;
    if (index == ExifDateTimeIndex) {
        // Only a click or key pick marks the date as chosen; a double-click writes it and closes
        // without marking.
        if (markDateChosen)
            m_app.ExifDateChosen = true;
        // Written first: a picture-date picker made now shows the format the field holds.
        writeToken(exifDateTimeToken());
        m_pickers.showPictureDate();
    } else {
        writeToken(exifTagToken(list1->item(index)->text()));
    }
}

void formSelExif::list1_Click()
{
    pick(true);
}

void formSelExif::list1_DblClick()
{
    pick(false);
    close();
}

bool formSelExif::handsOverOnClick() const
{
    return list1->currentRow() == ExifDateTimeIndex;
}

void formSelExif::afterUnload()
{
    // currentRow is -1 when no row is selected, and the next load then selects nothing.
    m_app.LastListIndex = int16_t(list1->currentRow());
}

} // namespace renamewin
