#include "game/online/account_panel.h"

#include "engine/director/director.h"
#include "engine/input/event_dispatcher.h"
#include "engine/input/event_listener.h"
#include "engine/scene/sprite.h"

using namespace engine;

namespace {

constexpr GLubyte kBoxPressedOpacity = 180;
constexpr float kBoxX = 142;

}  // namespace

bool AccountPanel::InitFrame(AccountPanelFrame frame, std::vector<AccountInput> inputs) {
    frame.boardTag = kBoardTag;
    if (!InitBoard(frame)) return false;
    m_Inputs = std::move(inputs);
    AddCodeNumberInput();
    return true;
}

void AccountPanel::AddCodeNumberInput() {
    Node* board = Board();
    if (!board) return;
    for (std::size_t i = 0; i < m_Inputs.size() && i < m_pInputField.size(); ++i) {
        Sprite* box = Sprite::create("SignLayer/information_box.png");
        if (!box) continue;
        box->setAnchorPoint(Vec2(0, 0.5f));
        box->setPosition(kBoxX, m_Inputs[i].y);
        board->addChild(box, 1, m_Inputs[i].tag + kBoxTagOffset);
        AddCodeNumberInputListener(static_cast<int>(i), box);
    }
}

void AccountPanel::AddCodeNumberInputListener(int index, Sprite* box) {
    Node* board = Board();
    if (!board || !box || index < 0 || index >= static_cast<int>(m_Inputs.size())) return;
    const std::size_t slot = static_cast<std::size_t>(index);
    WeakRef<Sprite> boxRef(box);
    auto* listener = EventListenerTouchOneByOne::create();
    if (!listener) return;
    listener->setSwallowTouches(true);
    listener->onTouchBegan = [boxRef](Touch* touch, Event*) {
        Sprite* b = boxRef.get();
        if (!b) return false;
        const Vec2 p = b->convertToNodeSpace(touch->getLocation());
        const Size s = b->getContentSize();
        if (p.x < 0 || p.y < 0 || p.x > s.width || p.y > s.height) return false;
        b->setOpacity(kBoxPressedOpacity);
        return true;
    };
    listener->onTouchMoved = [](Touch*, Event*) {};
    listener->onTouchEnded = [this, slot](Touch*, Event*) {
        if (TextField* field = m_pInputField[slot].get()) field->attachWithIME();
    };
    Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, box);

    TextField* field = TextField::create("", "Helvetica", 18);
    if (!field) return;
    field->setAnchorPoint(Vec2(0, 0.5f));
    field->setPosition(box->getPosition());
    field->setCursorEnabled(true);
    field->setCursorChar('|');
    field->setColor(Color3B(0, 0, 0));
    field->setSecureTextEntry(m_Inputs[slot].secure);
    field->setDelegate(this);
    board->addChild(field, 1, m_Inputs[slot].tag);
    m_pInputField[slot] = field;
}

std::string AccountPanel::InputText(int index) const {
    if (index < 0 || index >= static_cast<int>(m_pInputField.size())) return std::string();
    TextField* field = m_pInputField[static_cast<std::size_t>(index)].get();
    return field ? field->getString() : std::string();
}

bool AccountPanel::RequireInputs(int count) {
    for (int i = 0; i < count; ++i) {
        if (InputText(i).empty()) {
            TipShowOnBoard(kEmptyInputTip);
            return false;
        }
    }
    return true;
}

std::optional<int> AccountPanel::ReadReply(const HttpResponse* response, AccountReply* out) {
    AccountReply reply = ReadAccountReply(HttpHelper::translateDataToSrting(response));
    RemoveLoading();
    if (reply.kind == AccountReply::Kind::NoAnswer) return std::nullopt;
    if (reply.kind == AccountReply::Kind::Malformed) {
        TipShowOnBoard(kNotJsonTip);
        return std::nullopt;
    }
    const int ec = reply.ec;
    if (out) *out = std::move(reply);
    return ec;
}

std::optional<int> AccountPanel::PlayerIdOf(const AccountReply& reply) {
    const std::optional<int> id = IntMember(reply.document, "playerid");
    if (id && *id >= 1) return id;
    TipShowOnBoard(kOtherCodeTip);
    return std::nullopt;
}

void AccountPanel::ShowRefusalTip(int ec) {
    TipShowOnBoard(ec == -2   ? "SignLayer/Signin_Txt_1.png"
                   : ec == -3 ? "SignLayer/Signin_Txt_2.png"
                              : kOtherCodeTip);
}

void AccountPanel::OnClosing() {
    for (const WeakRef<TextField>& field : m_pInputField)
        if (TextField* f = field.get()) f->detachWithIME();
}

bool AccountPanel::onTextFieldAttachWithIME(TextField*) {
    if (Frame().tipClearedByTouch) TipRemoveItself(nullptr);
    return false;
}

bool AccountPanel::onTextFieldDetachWithIME(TextField*) {
    return m_strLastInput.size() > kDetachLimit;
}

bool AccountPanel::onTextFieldInsertText(TextField* sender, const char*, std::size_t) {
    m_strLastInput = sender->getString();
    return false;
}

bool AccountPanel::onTextFieldDeleteBackward(TextField*, const char*, std::size_t) {
    return false;
}
