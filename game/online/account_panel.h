#pragma once
// The four text-input account panels (sign in, register, forgotten and changed password) on
// the shared board frame: input boxes with their text fields, and the reading of the server's
// reply.
//
// Password fields are masked in every view; no text typed is ever logged, and the panel's copy
// of the last input is cleared after each send and when the panel closes.
#include <array>
#include <optional>
#include <string>
#include <vector>

#include "engine/scene/text_field.h"
#include "game/online/account_board_panel.h"
#include "game/online/http_helper.h"

// One input: its box's centre height on the board, the field's tag and whether it is masked.
struct AccountInput {
    float y = 0;
    int tag = 0;
    bool secure = false;
};

class AccountPanel : public AccountBoardPanel, public engine::TextFieldDelegate {
public:
    // The board's tag on the panel; a box has its field's tag plus kBoxTagOffset.
    static constexpr int kBoardTag = 1;
    static constexpr int kBoxTagOffset = 100;
    // Inputs refuse to give the keyboard up while the text before the latest insertion is
    // longer than this.
    static constexpr std::size_t kDetachLimit = 34;

    void AddCodeNumberInput();
    void AddCodeNumberInputListener(int index, engine::Sprite* box);

    // Text-field notifications: each answers whether the step is refused.
    bool onTextFieldAttachWithIME(engine::TextField* sender) override;
    bool onTextFieldDetachWithIME(engine::TextField* sender) override;
    bool onTextFieldInsertText(engine::TextField* sender, const char* text, std::size_t len) override;
    bool onTextFieldDeleteBackward(engine::TextField* sender, const char* delText, std::size_t len) override;

    const std::string& LastInput() const { return m_strLastInput; }

protected:
    AccountPanel() = default;
    // The board frame, then the boxes and fields.
    bool InitFrame(AccountPanelFrame frame, std::vector<AccountInput> inputs);
    // The text of input i (empty when the slot is unused).
    std::string InputText(int index) const;
    // The first of the first `count` inputs left empty shows the empty-input tip; true when all
    // are filled.
    bool RequireInputs(int count);
    // Sends the finished request with this panel as target and `callback` as reply handler,
    // then shows the spinner. A text that is not valid UTF-8 sends nothing (the empty-input tip).
    template <class T>
    void SendRequest(AccountRequest& request,
                     void (T::*callback)(engine::HttpClient*, const engine::HttpResponse*)) {
        const std::string body = request.Finish();
        if (!request.IsValid()) {
            TipShowOnBoard(kEmptyInputTip);
            return;
        }
        HttpHelper::RegisterHttpMsgEncryped(static_cast<T*>(this), callback, AccountServerAddress(), body,
                                            HttpRequestType::POST);
        // The typed text is not kept beyond the send.
        m_strLastInput.clear();
        ShowLoading();
    }
    // The first steps of every reply handler: the spinner goes; no reply text does nothing
    // more; a malformed reply shows the not-JSON tip. The code when there is one.
    std::optional<int> ReadReply(const engine::HttpResponse* response, AccountReply* out = nullptr);
    // After "ec" 0 of a sign-in or registration: the player id of the reply when it is 1 or
    // more; otherwise the other-code tip and nothing.
    std::optional<int> PlayerIdOf(const AccountReply& reply);
    // The tip of a refused sign-in or password change: unknown account (-2), wrong password
    // (-3), any other code.
    void ShowRefusalTip(int ec);
    void OnClosing() override;
    void OnBoardRemoved() override { m_strLastInput.clear(); }

    static constexpr const char* kEmptyInputTip = "SignLayer/Signin_Txt_3.png";
    static constexpr const char* kOtherCodeTip = "SignLayer/ts_txt9.png";
    static constexpr const char* kNotJsonTip = "SignLayer/ts_txt12.png";

    std::array<engine::WeakRef<engine::TextField>, 4> m_pInputField;
    std::string m_strLastInput;

private:
    std::vector<AccountInput> m_Inputs;
};
