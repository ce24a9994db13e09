#pragma once
/**
 * The EXIF field picker "Select Exif Data": picking a tag writes "$Exif_" and the tag name.
 * "DateTime" instead opens the picture-date picker, marks the picture date as chosen
 * (AppState::ExifDateChosen) and writes a first picture-date token. The load step selects the
 * tag at which the picker last closed (AppState::LastListIndex); "OK" or a double-click writes
 * it. "DateTime" picked with the mouse closes the picker once it has written the picture date:
 * the picture-date picker, shown over it, goes on from there.
 */
#include "TagListPicker.h"

namespace renamewin {

class formSelExif : public TagListPicker {
    Q_OBJECT
public:
    formSelExif(AppState &app, TokenPickers &pickers);

    void list1_Click() override;
    void list1_DblClick() override;

protected:
    void load() override;
    void afterUnload() override;
    /** "DateTime" leads on to the picture-date picker, where the format is chosen. */
    bool handsOverOnClick() const override;

private:
    void pick(bool markDateChosen);
};

} // namespace renamewin
