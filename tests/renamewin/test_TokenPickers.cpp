// The token combos of the rename window and the pickers they open, driven as a user drives them:
// items chosen from the opened drop-down list, typed text confirmed with Enter or left, and the
// tokens the pickers write as the engine reads them.
#include "TokenPickersFixture.h"

using namespace renamewintest;

TEST_F(TokenPickersTest, EveryItemOfBothListsHasItsEffect)
{
    struct Effect {
        const char *item;
        const char *frames;  // C counter, A alpha counter, R random, on a panel that showed none
        const char *picker;  // the picker window that opens, or ""
        bool longListOnly;
    };
    const Effect effects[] = {
        {"$Counter$", "C--", "", false},
        {"$AlphaCounter$", "-A-", "", false},
        {"$Upper_Case$", "---", "", true},
        {"$Lower_Case$", "---", "", true},
        {"$Invert_Case$", "---", "", true},
        {"$current_date$", "---", "frmDateFormat", false},
        {"$current_time$", "---", "frmTimeFormat", false},
        {"$modified_date$", "---", "frmDateFormat", false},
        {"$modified_time$", "---", "frmTimeFormat", false},
        {"$filesizeB$", "---", "", false},
        {"$filesizeKB$", "---", "", false},
        {"$filesizeMB$", "---", "", false},
        {"$foldername$", "---", "", false},
        {"$Random String$", "--R", "", false},
        {"$Exif Data$", "---", "formSelExif", false},
        {"$MP3 Data$", "---", "formSelID3", false},
    };
    for (TokenAction action : {TokenAction::ReplaceFirst, TokenAction::Compose}) {
        showPanel(action);
        QComboBox *field = combo(action);
        // The plain list holds all 16 rows of effects; Compose lacks the three rows marked
        // longListOnly, so 16 minus 3 gives 13.
        EXPECT_EQ(field->count(), action == TokenAction::Compose ? 13 : 16);
        // Each item is checked for the sub-frames it shows, for the token target (text and combo)
        // it records, for the pickers it opens and, where one opens, for where that picker is
        // placed.
        for (const Effect &e : effects) {
            // A long-list-only item must be absent from the Compose list. findText returning -1 is
            // the whole check, and choosing it is skipped.
            if (e.longListOnly && action == TokenAction::Compose) {
                EXPECT_EQ(field->findText(QString::fromUtf8(e.item)), -1) << e.item;
                continue;
            }
            SCOPED_TRACE(field->objectName().toStdString() + " " + e.item);
            const auto &t = window().tokenControls(action);
            // All three sub-frames are hidden before each choice, so the expected frames string
            // reflects this item alone. Otherwise the frame that $Counter$ showed would still read
            // "C" when $AlphaCounter$ is checked.
            for (QWidget *frame : {t.counterFrame, t.alphaFrame, t.randomFrame})
                frame->hide();
            choose(field, QString::fromUtf8(e.item));
            EXPECT_EQ(frames(action), QLatin1String(e.frames));
            EXPECT_EQ(app.TokenTargetText, QString::fromUtf8(e.item));
            EXPECT_EQ(app.TokenTargetCombo.data(), field);
            // An empty picker string means no picker may be open; *e.picker is non-zero only when
            // the string has a first character.
            const QStringList expected = *e.picker ? QStringList{QString::fromUtf8(e.picker)} : QStringList();
            EXPECT_EQ(openPickers(), expected);
            if (*e.picker) {
                // Centred under the combo, its top edge at the combo's bottom edge.
                const QRect placed = pickers.openPicker(renamewin::pickerForItem(QString::fromUtf8(e.item), false).value())->frameGeometry();
                // This is the bottom-centre of the combo in screen coordinates. The picker's top
                // must equal its y, and its centre must lie within one pixel of its x, because
                // both halvings round down. For example, a 101-pixel combo gives 50, and a
                // 300-pixel picker centred there has left + 150.
                const QPoint comboBottom = field->mapToGlobal(QPoint(field->width() / 2, field->height()));
                EXPECT_EQ(placed.top(), comboBottom.y());
                EXPECT_LE(std::abs(placed.left() + placed.width() / 2 - comboBottom.x()), 1);
                // Every picker kind is closed and events are settled before the next item, so
                // openPickers() lists only what that item opens.
                pickers.close({PickerKind::Time, PickerKind::Date, PickerKind::Exif, PickerKind::Mp3,
                               PickerKind::PictureDate});
                settle();
            }
        }
    }
}

// Wherever the rename window stands, each picker opens against the field it writes into, below it
// where there is room and above it otherwise, wholly on the screen: the picture-date picker that
// the EXIF picker's "DateTime" opens as well.
TEST_F(TokenPickersTest, EveryPickerOpensAgainstItsFieldWhollyOnTheScreen)
{
    // The Suffix combo is moved to four places on the screen. For each place, four openers are
    // chosen, and every picker they open is checked against the field's rectangle and the screen's
    // available area.
    renamewin::frmRenamer &w = window();
    showPanel(TokenAction::Suffix);
    QComboBox *field = combo(TokenAction::Suffix);
    const QRect screen = field->screen()->availableGeometry();
    struct Place {
        const char *name;
        QPoint fieldAt;  // the field's top-left corner on the screen
        bool above;      // no room below the field
    };
    // The two high places leave room below the field, so the picker goes below. The two low places
    // put the field within its own height plus a few pixels of the bottom, so the picker must go
    // above. The right-edge place sets the field's left edge half the field's width from the
    // screen's right edge, so a picker centred under it would run off the screen and must be moved
    // inward.
    const Place places[] = {
        {"high on the screen", {screen.left() + 250, screen.top() + 40}, false},
        {"low on the screen", {screen.left() + 250, screen.bottom() - 40}, true},
        {"at the right edge", {screen.right() - field->width() / 2, screen.top() + 40}, false},
        {"in the bottom-left corner", {screen.left(), screen.bottom() - field->height()}, true},
    };
    struct Opener {
        const char *item;
        std::vector<PickerKind> open;
    };
    // $Exif Data$ lists two kinds because clicking its "DateTime" row opens the picture-date
    // picker, which is then checked the same way.
    const Opener openers[] = {
        {"$current_date$", {PickerKind::Date}},
        {"$modified_time$", {PickerKind::Time}},
        {"$MP3 Data$", {PickerKind::Mp3}},
        {"$Exif Data$", {PickerKind::Exif, PickerKind::PictureDate}},
    };
    for (const Place &place : places) {
        // The window is moved by the gap between the wanted and the current screen position of the
        // field's corner. The ASSERT below catches a window system that refused or adjusted the
        // move.
        w.move(w.pos() + place.fieldAt - field->mapToGlobal(QPoint(0, 0)));
        const QRect at(field->mapToGlobal(QPoint(0, 0)), field->size());
        ASSERT_EQ(at.topLeft(), place.fieldAt);
        for (const Opener &o : openers) {
            SCOPED_TRACE(std::string(place.name) + " " + o.item);
            choose(field, QString::fromUtf8(o.item));
            // On the Exif pass the cast finds the EXIF picker but the kind is not PictureDate, so
            // nothing is clicked. On the PictureDate pass the click runs first, so the picker that
            // opens is checked.
            for (PickerKind kind : o.open) {
                // The EXIF picker's "DateTime" leads on to the picture-date picker (and closes
                // the EXIF picker).
                if (auto *exif = qobject_cast<renamewin::TagListPicker *>(pickers.openPicker(PickerKind::Exif));
                    exif && kind == PickerKind::PictureDate)
                    clickRow(exif, rowOf(exif, QStringLiteral("DateTime")));
                const renamewin::TokenPicker *p = pickers.openPicker(kind);
                ASSERT_NE(p, nullptr) << int(kind);
                ASSERT_TRUE(p->isVisible());
                const QRect frame = p->frameGeometry();
                EXPECT_TRUE(screen.contains(frame)) << p->objectName().toStdString();
                EXPECT_FALSE(frame.intersects(at)) << p->objectName().toStdString();
                // QRect::bottom() is top + height - 1. So a field at y 40 with height 20 has
                // bottom 59: a picker below it starts at 60, and one above ends at 39.
                if (place.above)
                    EXPECT_EQ(frame.bottom() + 1, at.top()) << p->objectName().toStdString();
                else
                    EXPECT_EQ(frame.top(), at.bottom() + 1) << p->objectName().toStdString();
            }
            pickers.close({PickerKind::Time, PickerKind::Date, PickerKind::Exif, PickerKind::Mp3,
                           PickerKind::PictureDate});
            settle();
            app.LastListIndex = -1;
        }
    }
}

// Typed text confirmed with Enter must reach the suffix setting but must act like no list choice.
// No picker opens, the sub-frames and token target from the earlier choice stay, and the list
// gains no entry.
TEST_F(TokenPickersTest, TypingAnItemAndEnterOpensNothing)
{
    showPanel(TokenAction::Suffix);
    // A real choice first sets a state ("-A-" and its token target) that each typed item must
    // leave unchanged.
    choose(combo(TokenAction::Suffix), QStringLiteral("$AlphaCounter$"));
    for (const char *typed : {"$current_date$", "$modified_time$", "$Exif Data$", "$MP3 Data$",
                              "$Counter$", "$Random String$"}) {
        SCOPED_TRACE(typed);
        typeAndEnter(combo(TokenAction::Suffix), QString::fromUtf8(typed));
        EXPECT_EQ(openPickers(), QStringList());
        EXPECT_EQ(frames(TokenAction::Suffix), QStringLiteral("-A-")) << "the sub-frames stay";
        EXPECT_EQ(app.TokenTargetText, QStringLiteral("$AlphaCounter$"));
        EXPECT_EQ(combo(TokenAction::Suffix)->count(), 13) << "typed text is not added to the list";
        EXPECT_EQ(window().renameSettings().SuffixSource, QString::fromUtf8(typed));
    }
}

TEST_F(TokenPickersTest, TypingAnItemAndLeavingTheFieldRunsNothing)
{
    renamewin::frmRenamer &w = window();
    // This separate top-level window serves as the target for the "another window" way of leaving.
    QWidget other;
    other.show();
    // Each of the six typed items is left by each of the three ways, for the Suffix combo and for
    // the ReplaceFirst combo.
    for (TokenAction action : {TokenAction::Suffix, TokenAction::ReplaceFirst}) {
        showPanel(action);
        QComboBox *field = combo(action);
        struct Leave {
            const char *name;
            std::function<void()> away;
        };
        const Leave ways[] = {
            {"Tab", [field] { QTest::keyClick(field, Qt::Key_Tab); }},
            {"click elsewhere", [&w] { QTest::mouseClick(w.cmdRefresh, Qt::LeftButton, {}, w.cmdRefresh->rect().center()); }},
            {"another window", [&other] { QApplication::setActiveWindow(&other); }},
        };
        for (const char *typed : {"$Counter$", "$current_date$", "$current_time$", "$Exif Data$", "$MP3 Data$",
                                  "$Random String$"}) {
            for (const Leave &way : ways) {
                SCOPED_TRACE(field->objectName().toStdString() + " " + typed + " " + way.name);
                QApplication::setActiveWindow(&w);  // focus moves only in the active window
                field->setFocus();
                ASSERT_TRUE(field->hasFocus());
                // Selecting all first makes the typed keys replace the previous item rather than
                // append to it, which the currentText check relies on.
                field->lineEdit()->selectAll();
                QTest::keyClicks(field, QString::fromUtf8(typed));
                way.away();
                EXPECT_FALSE(field->hasFocus());
                EXPECT_EQ(openPickers(), QStringList());
                EXPECT_EQ(frames(action), QStringLiteral("---"));
                // The typed text stays in the field even though it triggered nothing.
                EXPECT_EQ(field->currentText(), QString::fromUtf8(typed));
            }
        }
    }
    // A choice from the list still acts.
    choose(combo(TokenAction::ReplaceFirst), QStringLiteral("$Counter$"));
    // The same combo still reacts to a choice made from its list, so the silence above comes from
    // typing, not from a combo that stopped working.
    EXPECT_EQ(frames(TokenAction::ReplaceFirst), QStringLiteral("C--"));
}

TEST_F(TokenPickersTest, PickersWriteTheTokenGrammarTheEngineEvaluates)
{
    addFile(QStringLiteral("a.txt"));
    // Minute 8 of this modification time gives "a8.txt" for $mod_min$, and its year, month and day
    // give "a2019_11_28.txt". The current-time and current-date rows expect constant names, so
    // they depend on a fixed clock.
    const QDateTime modified(QDate(2019, 11, 28), QTime(7, 8, 9));
    {
        QFile file(folder() + "a.txt");
        ASSERT_TRUE(file.open(QIODevice::ReadWrite));
        ASSERT_TRUE(file.setFileTime(modified, QFileDevice::FileModificationTime));
    }
    addFile(QStringLiteral("p.jpg"), "x", true, QStringLiteral("JPEG Image"));
    // "Model: EOS" yields "pEOS.jpg" and "Tag #41990: 2" yields "p2.jpg". The DateTime value
    // 2021:07:04 read as $mmddyyyy$ gives 07042021, hence "p07042021.jpg".
    metadata.pictures.insert(folder() + "p.jpg", {"Make: Canon", "Model: EOS", "Tag #41990: 2",
                                                  "DateTime: 2021:07:04 10:11:12"});
    renamewin::frmRenamer &w = window();
    w.Refreshrnm();
    w.List3->item(6)->setCheckState(Qt::Checked);
    showPanel(TokenAction::Suffix);
    QComboBox *suffix = combo(TokenAction::Suffix);

    struct Grammar {
        const char *opener;    // chosen in the Suffix combo
        PickerKind picker;
        const char *pick;      // chosen in the picker
        const char *token;     // what the field holds then
        const char *fileName;  // preview of "a.txt" ("" when the row is not asked)
        const char *picture;   // preview of "p.jpg"
    };
    // Modified openers put mod_ in front of the picked token, so $min$ becomes $mod_min$. EXIF
    // tags become $Exif_ followed by the tag name, and MP3 fields become $MP3_ID3_ followed by the
    // field name.
    const Grammar cases[] = {
        {"$current_time$", PickerKind::Time, "$hour$", "$hour$", "a21.txt", ""},
        {"$modified_time$", PickerKind::Time, "$min$", "$mod_min$", "a8.txt", ""},
        {"$current_date$", PickerKind::Date, "$dd_mm_yyyy$", "$dd_mm_yyyy$", "a03_02_2026.txt", ""},
        {"$modified_date$", PickerKind::Date, "$yyyy_mm_dd$", "$mod_yyyy_mm_dd$", "a2019_11_28.txt", ""},
        {"$Exif Data$", PickerKind::Exif, "Model", "$Exif_Model", "", "pEOS.jpg"},
        {"$Exif Data$", PickerKind::Exif, "Tag #41990", "$Exif_Tag #41990", "", "p2.jpg"},
        {"$Exif Data$", PickerKind::Exif, "DateTime", "$Exif_date_$mmddyyyy$", "", "p07042021.jpg"},
        {"$MP3 Data$", PickerKind::Mp3, "Year", "$MP3_ID3_Year", "", ""},
    };
    for (const Grammar &g : cases) {
        SCOPED_TRACE(std::string(g.opener) + " " + g.pick);
        choose(suffix, QString::fromUtf8(g.opener));
        renamewin::TokenPicker *p = pickers.openPicker(g.picker);
        ASSERT_NE(p, nullptr);
        // Format pickers take their choice from their cmbFirst combo, while tag-list pickers take
        // it from a clicked row. The token then appears in the Suffix field.
        if (auto *format = qobject_cast<renamewin::FormatPicker *>(p))
            choose(format->cmbFirst, QString::fromUtf8(g.pick));
        else if (auto *list = qobject_cast<renamewin::TagListPicker *>(p))
            clickRow(list, rowOf(list, QString::fromUtf8(g.pick)));
        EXPECT_EQ(suffix->currentText(), QString::fromUtf8(g.token));
        w.cmdPreview_Click();
        // An empty expected name skips that preview row. The MP3 case checks neither row, as no
        // MP3 file is added here.
        if (*g.fileName) {
            EXPECT_EQ(w.GridPre->CellText(1, 2), QString::fromUtf8(g.fileName));
        }
        if (*g.picture) {
            EXPECT_EQ(w.GridPre->CellText(2, 2), QString::fromUtf8(g.picture));
        }
        pickers.close({PickerKind::Time, PickerKind::Date, PickerKind::Exif, PickerKind::Mp3,
                       PickerKind::PictureDate});
        settle();
        app.LastListIndex = -1;
    }
}

TEST_F(TokenPickersTest, EveryPickerItemGivesATokenTheEngineKnows)
{
    // A token the engine does not know would land in the name as it is.
    addFile(QStringLiteral("p.jpg"), "x", true, QStringLiteral("JPEG Image"));
    addFile(QStringLiteral("s.mp3"), "x", true, QStringLiteral("MP3 File"));
    metadata.pictures.insert(folder() + "p.jpg", {"Make: Canon", "DateTime: 2021:07:04 10:11:12"});
    renamewin::frmRenamer &w = window();
    w.Refreshrnm();
    w.List3->item(6)->setCheckState(Qt::Checked);
    struct Form {
        const char *opener;
        const QStringList &items;
    };
    // The time and date lists are each paired with both the current and the modified opener, so
    // both the plain and the mod_ form of every format are checked.
    const Form forms[] = {
        {"$current_time$", renamewin::timeFormatItems()},  {"$modified_time$", renamewin::timeFormatItems()},
        {"$current_date$", renamewin::dateFormatItems()},  {"$modified_date$", renamewin::dateFormatItems()},
        {"$Exif Data$", renamewin::pictureDateItems()},
    };
    std::vector<QString> tokens;
    for (const Form &f : forms) {
        for (const QString &item : f.items)
            tokens.push_back(renamewin::formatPickerToken(item, QString::fromUtf8(f.opener)));
    }
    for (const QString &field : renamewin::mp3FieldItems())
        tokens.push_back(renamewin::mp3FieldToken(field));
    for (const QString &token : tokens) {
        SCOPED_TRACE(token.toStdString());
        // The token is put into the field directly, without the pickers, so this checks only that
        // the engine evaluates every token the pickers can write.
        w.cmbSuffix->setEditText(token);
        w.cmdPreview_Click();
        // Preview rows 1 and 2 must be free of '$' for every token.
        for (size_t row = 1; row <= 2; ++row)
            EXPECT_FALSE(w.GridPre->CellText(row, 2).contains(u'$')) << w.GridPre->CellText(row, 2).toStdString();
    }
}
