/*
 * Builds the UI tree in one pass from a ScreensLayout: canvas and manager, backdrop, home page,
 * in-game page, first-play guide, end page. Maker creates the elements, and Build then hands the
 * resulting labels, images and objects to the behaviours as references, while OnTap connects
 * buttons to behaviour methods. Creation order is part of the design, because later siblings lie
 * over earlier ones. BuildScreens runs this for a scene and, if the context collects buttons,
 * registers the named ones for input scripts.
 */
#include "ui/ScreensBuilder.h"

#include <algorithm>
#include <array>
#include <string>

#include "game/scene/SceneButtons.h"
#include "game/scene/SceneContext.h"
#include "host/Button.h"
#include "host/Canvas.h"
#include "host/Image.h"
#include "host/Log.h"
#include "host/Panel.h"
#include "host/TextLabel.h"
#include "host/UIRect.h"
#include "ui/EndGamePanel.h"
#include "ui/FirstPlayGuide.h"
#include "ui/HomePanel.h"
#include "ui/InGamePanel.h"
#include "ui/PlayControls.h"
#include "ui/SafeAreaFrame.h"
#include "ui/UIMainManager.h"
#include "ui/UpgradePanel.h"
#include "ui/WeaponGroup.h"
#include "ui/WeaponItem.h"

namespace {

// The names an input script gives the weapon buttons, in weapon order.
constexpr std::array<std::string_view, 4> WeaponButtonNames{"knife", "pistol", "minigun", "flamethrower"};
// And the home screen's upgrade cards.
constexpr std::array<std::string_view, 4> UpgradeButtonNames{"upgrade_knife", "upgrade_pistol", "upgrade_minigun",
                                                             "upgrade_flamethrower"};

// Anchors on opposite corners of the parent make the element stretch with it; the other fields
// keep UiBox's defaults.
UiBox FullScreen() {
    UiBox box;
    box.AnchorMin = {0.0f, 0.0f};
    box.AnchorMax = {1.0f, 1.0f};
    return box;
}

// Multiplies channel by channel, alpha included: 0.8 tinted by 0.5 gives 0.4, and tinting by 1
// changes nothing.
host::Color Tint(const host::Color& c, const host::Color& by) {
    return {c.r * by.r, c.g * by.g, c.b * by.b, c.a * by.a};
}

// Turns UiBoxes into scene objects. Element uses just the box's geometry; Fill and Text add an
// image or a label to an object that already exists, and the remaining helpers combine these.
class Maker {
public:
    explicit Maker(host::Host& host) : host_(host) {}

    host::SceneObject& Element(host::SceneObject& parent, std::string name, const UiBox& box) {
        host::SceneObject& o = host_.CreateObject(std::move(name), &parent.GetTransform());
        auto& rect = o.Add<host::UIRect>();
        rect.SetAnchorMin(box.AnchorMin);
        rect.SetAnchorMax(box.AnchorMax);
        rect.SetPivot(box.Pivot);
        rect.SetSizeDelta(box.Size);
        rect.SetAnchoredPosition(box.Position);
        return o;
    }

    // takesPointer decides whether the image catches taps or lets them through to what lies
    // beneath, so decorations pass false and buttons pass true.
    host::Image& Fill(host::SceneObject& o, const UiBox& box, bool takesPointer) {
        auto& image = o.Add<host::Image>();
        image.color = box.Color;
        image.sprite = box.Sprite;
        image.raycastTarget = takesPointer;
        return image;
    }

    // The box's caption over the whole element.
    host::TextLabel& Caption(host::SceneObject& parent, const UiBox& box, std::string name = "Label") {
        host::SceneObject& o = Element(parent, std::move(name), FullScreen());
        return Text(o, box);
    }

    host::TextLabel& Text(host::SceneObject& o, const UiBox& box) {
        auto& label = o.Add<host::TextLabel>();
        label.text = box.Text;
        label.fontSize = box.FontSize;
        label.color = box.TextColor;
        label.alignment = box.Alignment;
        return label;
    }

    // The one box supplies both the rectangle and the text with its style.
    host::TextLabel& Label(host::SceneObject& parent, std::string name, const UiBox& box) {
        return Text(Element(parent, std::move(name), box), box);
    }

    // The fill takes the pointer so that the button can be hit. An empty Text makes no caption
    // child, which is why callers that build their own contents, such as the weapon buttons and
    // upgrade cards, clear Text first.
    host::Button& Button(host::SceneObject& parent, std::string name, const UiBox& box) {
        host::SceneObject& o = Element(parent, std::move(name), box);
        Fill(o, box, true);
        if (!box.Text.empty()) Caption(o, box);
        return o.Add<host::Button>();
    }

    // Everything a screen shows goes in one of these, so it stays clear of notches and system bars;
    // the screen's own fill stays full-screen behind it.
    host::SceneObject& Safe(host::SceneObject& parent, std::string name = "Safe") {
        host::SceneObject& o = Element(parent, std::move(name), FullScreen());
        // Fit looks up the UIRect that Element has just added and returns at once without one, so
        // the element must come first.
        o.Add<SafeAreaFrame>().Fit();
        return o;
    }

    // A full-screen panel element with its screen behaviour.
    template <class Screen>
    Screen& Page(host::SceneObject& parent, std::string name, const UiBox& box, bool takesPointer, bool startHidden) {
        host::SceneObject& o = Element(parent, std::move(name), box);
        // A page that must block the pointer gets an image even when its colour is fully
        // transparent; one that lets the pointer through gets an image only if there is something
        // to see.
        if (takesPointer || box.Color.a > 0.0f) Fill(o, box, takesPointer);
        o.Add<host::Panel>().startHidden = startHidden;
        auto& screen = o.Add<Screen>();
        screen.Validate();
        return screen;
    }

private:
    host::Host& host_;
};

// Button handlers hold the behaviour by reference, so a destroyed screen is logged, not touched.
template <class B, class F>
void OnTap(host::Button& button, B& behaviour, F action) {
    host::Ref<B> ref(&behaviour);
    // Both captures are by value, because the locals are gone by the time a tap arrives.
    button.onTap.Subscribe([ref, action] {
        if (B* b = ref.Get())
            action(*b);
        else
            host::Log::Error("A screen button was tapped after its handler's object was destroyed");
    });
}

// The purse and the upgrade cards on the home screen; name(i, button) names card i's button.
template <class Name>
void BuildUpgrades(Maker& make, HomePanel& home, host::SceneObject& safe, const ScreensLayout& layout, Name name) {
    // A purse needs a text and a panel needs an area. Either one is enough to add the UpgradePanel
    // behaviour; with neither, the home screen stays without it.
    const bool hasPurse = !layout.HomePurse.Text.empty();
    const bool hasPanel = layout.UpgradePanel.Size.x > 0 && layout.UpgradePanel.Size.y > 0;
    if (!hasPurse && !hasPanel) return;
    UpgradePanel& upgrades = home.Owner().Add<UpgradePanel>();
    upgrades.home.Reset(&home);
    if (hasPurse) {
        UiBox text = layout.HomePurse;
        host::SceneObject& purse = make.Element(safe, "Purse", text);
        if (!layout.HomePurseIcon.Sprite.empty())
            make.Fill(make.Element(purse, "Icon", layout.HomePurseIcon), layout.HomePurseIcon, false);
        UiBox amount = text;
        amount.AnchorMin = {0.0f, 0.0f};
        amount.AnchorMax = {1.0f, 1.0f};
        amount.Pivot = {0.5f, 0.5f};
        // Leaves room for the icon on the left. With a purse 200 wide and an icon 40 wide, the
        // label is 200 - 40 = 160 wide and its centre moves from 100 to 120, so it spans 40 to
        // 200.
        amount.Position = {layout.HomePurseIcon.Size.x * 0.5f, 0.0f};
        amount.Size = {-layout.HomePurseIcon.Size.x, 0.0f};
        upgrades.purse.Reset(&make.Label(purse, "Amount", amount));
        upgrades.purseFormat = layout.HomePurse.Text;
    }
    // A layout with a purse but no panel ends here, with an UpgradePanel that holds no cards.
    if (!hasPanel) return;
    host::SceneObject& panel = make.Element(safe, "Upgrades", layout.UpgradePanel);
    make.Fill(panel, layout.UpgradePanel, true);
    // A tap between the cards is not a tap on play.
    panel.Add<host::Button>();
    // The note hangs from the safe frame, not from the panel, so its box is placed relative to the
    // whole safe area.
    if (layout.UpgradeNote.Size.x > 0)
        upgrades.note.Reset(&make.Label(safe, "UpgradeNote", layout.UpgradeNote));
    upgrades.levelFormat = layout.UpgradeLevel.Text;
    upgrades.priceFormat = layout.UpgradeBuy.Text;
    // Empty texts are skipped here and on the next line, so UpgradePanel keeps its own defaults
    // instead of being blanked.
    if (!layout.UpgradeTop.Text.empty()) upgrades.topText = layout.UpgradeTop.Text;
    if (!layout.UpgradeBought.Text.empty()) upgrades.boughtFormat = layout.UpgradeBought.Text;
    // UpgradeShort gives just a colour and UpgradeTop a colour and a text; the strip's rectangle
    // comes from UpgradeBuy alone.
    upgrades.affordable = layout.UpgradeBuy.Color;
    upgrades.tooDear = layout.UpgradeShort.Color;
    upgrades.top = layout.UpgradeTop.Color;
    const host::Vec2 card = layout.UpgradeCard.Size;
    // Width of n cards and the n - 1 gaps between them: four cards of 100 with a spacing of 10
    // make 430. The max keeps the unsigned subtraction from wrapping round when there are no
    // weapons.
    const float row = static_cast<float>(layout.Weapons.size()) * card.x +
                      static_cast<float>(std::max<size_t>(layout.Weapons.size(), 1) - 1) * layout.UpgradeSpacing;
    for (size_t i = 0; i < layout.Weapons.size(); ++i) {
        const WeaponLook& look = layout.Weapons[i];
        UiBox box = layout.UpgradeCard;
        // The anchors and pivot from the layout are overridden, because the position below is the
        // card's left edge measured from the panel's centre.
        box.AnchorMin = box.AnchorMax = {0.5f, 0.5f};
        box.Pivot = {0.0f, 0.5f};
        // Centres the row: with a row of 430, card 0 starts at -215 and card 3 at -215 + 3 * 110 =
        // 115, so it ends at 215.
        box.Position = {-row * 0.5f + static_cast<float>(i) * (card.x + layout.UpgradeSpacing), 0.0f};
        box.Text.clear();
        // The whole card is the buy button, so a tap on it never falls through to play.
        host::Button& tap = make.Button(panel, "Upgrade_" + look.Name, box);
        host::SceneObject& cardObject = tap.Owner();
        UiBox iconBox = layout.UpgradeIcon;
        iconBox.Sprite = look.Sprite;
        iconBox.Color = look.Color;
        // The icon does not take the pointer, so a tap on it reaches the card's button.
        make.Fill(make.Element(cardObject, "Icon", iconBox), iconBox, false);
        UpgradePanel::Card c;
        c.name = look.Name;
        c.level.Reset(&make.Label(cardObject, "Level", layout.UpgradeLevel));
        host::SceneObject& strip = make.Element(cardObject, "Buy", layout.UpgradeBuy);
        c.strip.Reset(&make.Fill(strip, layout.UpgradeBuy, false));
        UiBox caption = layout.UpgradeBuy;
        // UpgradeBuy's text is a template, already stored in priceFormat, so the price label
        // starts blank and takes just the style.
        caption.Text.clear();
        c.price.Reset(&make.Caption(strip, caption));
        upgrades.cards.push_back(std::move(c));
        // i is captured by value and is also the card's index in cards, so cards must be pushed in
        // the layout's weapon order for Buy to act on the tapped one.
        OnTap(tap, upgrades, [i](UpgradePanel& u) { u.Buy(i); });
        name(i, tap);
    }
    // Comes last, once every card, format and colour is in place.
    upgrades.Refresh();
}

}  // namespace

UIMainManager& ScreensBuilder::Build(host::Host& host, const ScreensLayout& layout) {
    Maker make(host);
    host::Canvas& canvas = host::Canvas::Create(host, "UICanvas");
    host::SceneObject& root = canvas.Owner();
    UIMainManager& ui = root.Add<UIMainManager>();
    // The name is passed on as a view. The names used here are literals or come from the constexpr
    // arrays, so their characters live as long as the program; a temporary string would not do.
    auto name = [&ui](std::string_view n, host::Button& b) { ui.buttons_.push_back({n, host::Ref<host::Button>(&b)}); };

    // The backdrop is the canvas's first child, so the pages made later lie over it.
    host::SceneObject& backdrop = make.Element(root, "Backdrop", layout.Backdrop);
    make.Fill(backdrop, layout.Backdrop, true);
    host::Panel& backdropPanel = backdrop.Add<host::Panel>();
    backdropPanel.startHidden = true;
    ui.background.Reset(&backdropPanel);

    // Home: the whole screen is the tap target.
    HomePanel& home = make.Page<HomePanel>(root, "HomePanel", layout.HomeScreen, true, false);
    host::SceneObject& homeSafe = make.Safe(home.Owner());
    make.Label(homeSafe, "Title", layout.HomeTitle);
    // With an empty text no label is made and home.waveLabel stays unset.
    if (!layout.HomeWave.Text.empty()) {
        home.waveLabel.Reset(&make.Label(homeSafe, "Wave", layout.HomeWave));
        home.waveFormat = layout.HomeWave.Text;
    }
    make.Label(homeSafe, "Prompt", layout.HomePrompt);
    // No image is added for this button: Page has already put one that takes the pointer on the
    // same object.
    host::Button& play = home.Owner().Add<host::Button>();
    OnTap(play, home, [](HomePanel& h) { h.Taptoplay(); });
    name("play", play);
    BuildUpgrades(make, home, homeSafe, layout, [&](size_t i, host::Button& b) {
        // An upgrade card beyond the fourth still works by tap but gets no name for scripts; the
        // test keeps the index inside the array.
        if (i < UpgradeButtonNames.size()) name(UpgradeButtonNames[i], b);
    });
    ui.HomePanel.Reset(&home);

    // In-game: lets the pointer through to the battlefield except on its own controls.
    InGamePanel& game = make.Page<InGamePanel>(root, "InGamePanel", FullScreen(), false, true);
    host::SceneObject& gameObject = game.Owner();
    host::SceneObject& hud = make.Safe(gameObject);

    host::SceneObject& hp = make.Element(hud, "HealthBar", layout.HealthBar);
    // Neither the bar nor its fill takes the pointer, so touches there still reach the
    // battlefield.
    make.Fill(hp, layout.HealthBar, false);
    host::SceneObject& fill = make.Element(hp, "Fill", layout.HealthFill);
    make.Fill(fill, layout.HealthFill, false);
    make.Caption(hp, layout.HealthTitle, "Title");
    game.hp.Reset(&hp);
    game.slider.Reset(&fill.GetTransform());

    // Added to the page's object before the banner and the control buttons, since their tap
    // handlers need this behaviour to refer to.
    PlayControls& controls = gameObject.Add<PlayControls>();
    controls.waveLabel.Reset(&make.Label(hud, "WaveInfo", layout.WaveInfo));
    // The layout's text is both the label's first content and the template kept for filling in the
    // numbers.
    controls.waveFormat = layout.WaveInfo.Text;
    controls.monstersLabel.Reset(&make.Label(hud, "MonstersInfo", layout.MonstersInfo));
    controls.monstersFormat = layout.MonstersInfo.Text;

    // Where the guide first points: the field between the top row and the weapon bar.
    host::SceneObject& guideField = make.Element(hud, "GuideField", layout.GuideField);

    host::SceneObject& bar = make.Element(hud, "WeaponBar", layout.WeaponBar);
    WeaponGroup& group = bar.Add<WeaponGroup>();
    const host::Vec2 button = layout.WeaponButton.Size;
    for (size_t i = 0; i < layout.Weapons.size(); ++i) {
        const WeaponLook& look = layout.Weapons[i];
        UiBox box = layout.WeaponButton;
        // The anchors and pivot from the layout are replaced so that positions count from the
        // bar's left edge, centred vertically.
        box.AnchorMin = box.AnchorMax = {0.0f, 0.5f};
        box.Pivot = {0.0f, 0.5f};
        // With buttons 120 wide and a spacing of 10, button 2 starts at 2 * 130 = 260. Unlike the
        // upgrade cards, this row is not centred.
        box.Position = {static_cast<float>(i) * (button.x + layout.WeaponSpacing), 0.0f};
        box.Text.clear();
        host::Button& tap = make.Button(bar, "Weapon_" + look.Name, box);
        host::SceneObject& itemObject = tap.Owner();
        WeaponItem& item = itemObject.Add<WeaponItem>();
        // The face is the image that make.Button put on this object, so it can be looked up only
        // after that call.
        item.face.Reset(itemObject.Get<host::Image>());
        host::SceneObject& highlight = make.Element(itemObject, "Highlight", layout.WeaponHighlight);
        make.Fill(highlight, layout.WeaponHighlight, false);
        // Every weapon starts without its highlight; the item keeps a reference to the object as
        // bg.
        highlight.SetActive(false);
        item.bg.Reset(&highlight);
        UiBox iconBox = layout.WeaponIcon;
        iconBox.Sprite = look.Sprite;
        iconBox.Color = look.Color;
        item.icon.Reset(&make.Fill(make.Element(itemObject, "Icon", iconBox), iconBox, false));
        UiBox nameBox = layout.WeaponName;
        nameBox.Text = look.Name;
        make.Label(itemObject, "Name", nameBox);
        item.txpower.Reset(&make.Label(itemObject, "Power", layout.WeaponPower));
        // The four values are the button's fill, the icon's colour, the power text's colour and
        // its size. They are matched by position, so their order must follow the members of the
        // type being filled.
        item.ready = {box.Color, look.Color, layout.WeaponPower.TextColor, layout.WeaponPower.FontSize};
        // The empty look tints the weapon's own colour instead of replacing it: a red of 0.8 under
        // a tint of 0.5 shows as 0.4.
        item.empty = {layout.WeaponEmpty.Color, Tint(look.Color, layout.WeaponEmptyIcon), layout.WeaponEmpty.TextColor,
                      layout.WeaponEmpty.FontSize};
        item.emptyText = layout.WeaponEmpty.Text;
        OnTap(tap, item, [](WeaponItem& w) { w.OnUser(); });
        if (i < WeaponButtonNames.size()) name(WeaponButtonNames[i], tap);
        // Items are appended in layout order, which the layout reader ties to the weapon types, so
        // an item's index here is its weapon's number.
        group.weaponItems.emplace_back(&item);
    }
    game.weaponGroup.Reset(&group);

    // Over the field while paused, so neither weapon nor bar takes a tap: a tap on it resumes. The
    // control buttons stay on top.
    host::SceneObject& banner = make.Element(gameObject, "PausedBanner", layout.PausedBanner);
    make.Fill(banner, layout.PausedBanner, true);
    make.Caption(banner, layout.PausedBanner);
    // Uses ResetPause and not TogglePause, so that a tap on the banner can leave the pause but
    // never start one.
    OnTap(banner.Add<host::Button>(), controls, [](PlayControls& c) { c.ResetPause(); });
    banner.SetActive(false);
    controls.pausedBanner.Reset(&banner);

    // A second safe frame is needed because anything placed in hud, made before the banner, would
    // lie under it.
    host::SceneObject& top = make.Safe(gameObject, "SafeControls");
    host::Button& mute = make.Button(top, "MuteButton", layout.MuteButton);
    // Finds the caption that make.Button created from the box's text, so that PlayControls can
    // change its wording.
    controls.muteLabel.Reset(mute.Owner().GetInChildren<host::TextLabel>(true));
    controls.soundOnText = layout.MuteButton.Text;
    controls.mutedText = layout.MutedText;
    OnTap(mute, controls, [](PlayControls& c) { c.ToggleMute(); });
    name("mute", mute);

    host::Button& speed = make.Button(top, "SpeedButton", layout.SpeedButton);
    controls.speedLabel.Reset(speed.Owner().GetInChildren<host::TextLabel>(true));
    // The button's own text doubles as the normal-speed wording; the fast wording comes from a
    // separate layout field. The mute and pause buttons are set up the same way.
    controls.normalSpeedText = layout.SpeedButton.Text;
    controls.fastSpeedText = layout.FastText;
    controls.fastTimeScale = layout.FastTimeScale;
    OnTap(speed, controls, [](PlayControls& c) { c.ToggleSpeed(); });
    name("speed", speed);

    host::Button& pause = make.Button(top, "PauseButton", layout.PauseButton);
    controls.pauseLabel.Reset(pause.Owner().GetInChildren<host::TextLabel>(true));
    controls.pauseText = layout.PauseButton.Text;
    controls.resumeText = layout.ResumeText;
    OnTap(pause, controls, [](PlayControls& c) { c.TogglePause(); });
    name("pause", pause);
    game.controls.Reset(&controls);
    ui.InGamePanel.Reset(&game);

    // The first-play guide, over the in-game screen and under the end screen.
    host::SceneObject& guideSafe = make.Safe(root, "Guide");
    // The guide belongs to the canvas root, not to the in-game page, so it needs a safe frame of
    // its own.
    FirstPlayGuide& guide = guideSafe.Add<FirstPlayGuide>();
    host::SceneObject& cover = make.Element(guideSafe, "Cover", FullScreen());
    auto& mask = cover.Add<Kestrel::Core::Runtime::Tutorial::GuideMask>();
    mask.color = layout.GuideMask.Color;
    // The wave goes on under the guide, so the cover only shows the way: every touch reaches what
    // lies beneath it, or a player (or the built-in one) holding a gun on the field would be cut off.
    mask.raycastTarget = false;
    // Hole is a child of the cover whose rectangle marks the mask's target area; it starts out as
    // large as the cover.
    mask.SetTargetArea(make.Element(cover, "Hole", FullScreen()).Get<host::UIRect>());
    mask.Init();
    guide.mask.Reset(&mask);
    guide.field.Reset(guideField.Get<host::UIRect>());
    guide.bar.Reset(bar.Get<host::UIRect>());
    // Both captions are made after the cover, so the mask's colour does not lie over them.
    host::TextLabel& swipe = make.Label(guideSafe, "SwipeCaption", layout.GuideSwipe);
    host::TextLabel& tapWeapon = make.Label(guideSafe, "TapCaption", layout.GuideTap);
    // The guide receives the captions' objects, not the labels, so it can switch each caption as a
    // whole.
    guide.swipeCaption.Reset(&swipe.Owner());
    guide.tapCaption.Reset(&tapWeapon.Owner());
    guide.swipeDistance = layout.GuideSwipeDistance;
    // Called after the references above are set; the guide is thus closed when the game starts.
    guide.Close();
    game.guide.Reset(&guide);

    // End: blocks the battlefield; the outcome's content, with both buttons over it whatever the outcome.
    EndGamePanel& end = make.Page<EndGamePanel>(root, "EndGamePanel", layout.EndScreen, true, true);
    host::SceneObject& endSafe = make.Safe(end.Owner());
    // Both outcome panels are built whatever happens later, and neither is hidden here;
    // EndGamePanel holds a reference to each.
    host::SceneObject& win = make.Element(endSafe, "WinPanel", layout.WinPanel);
    make.Fill(win, layout.WinPanel, true);
    make.Label(win, "Title", layout.WinTitle);
    host::SceneObject& lose = make.Element(endSafe, "LosePanel", layout.LosePanel);
    make.Fill(lose, layout.LosePanel, true);
    make.Label(lose, "Title", layout.LoseTitle);
    host::Button& retry = make.Button(endSafe, "RetryButton", layout.RetryButton);
    OnTap(retry, end, [](EndGamePanel& e) { e.Retry(); });
    name("retry", retry);
    host::Button& next = make.Button(endSafe, "NextButton", layout.NextButton);
    OnTap(next, end, [](EndGamePanel& e) { e.Next(); });
    name("next", next);
    end.winpanel.Reset(&win);
    end.losepane.Reset(&lose);
    ui.EndGamePanel.Reset(&end);

    return ui;
}

void BuildScreens(SceneContext& context) {
    UIMainManager& ui = ScreensBuilder::Build(context.Host, context.Screens);
    context.CanvasRoot = &ui.GetTransform();
    // Without a button registry the screens are complete and simply answer to taps alone.
    if (!context.Buttons) return;
    // A script's press goes through the same handlers as a tap.
    for (const auto& named : ui.Buttons()) {
        // The handler takes its own copy of the reference, because it outlives the loop variable.
        host::Ref<host::Button> button = named.button;
        context.Buttons->Add(std::string(named.name), &button->Owner(), [button] {
            // A press on a button that was destroyed or is not interactable is dropped without a
            // message.
            if (host::Button* b = button.Get(); b && b->interactable) b->onTap.Raise();
        });
    }
}
