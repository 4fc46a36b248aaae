#pragma once

#include <functional>

#include "cards/cardloss.h"
#include "core/cardcipher.h"
#include "widgets/mdichild.h"

class QLineEdit;
class QPushButton;

namespace quorvel {

// What the loss report, its cancellation and the replacement share: a card
// box, a password box and a name box that the look-ups fill, a visible
// "确定" that clicks the hidden BitBtn1, and "返回".
class TFormgsBase : public MdiChild {
    Q_OBJECT
public:
    TFormgsBase(const AppContext &context, QWidget *parent = nullptr);

protected:
    struct Boxes {
        QLineEdit *card = nullptr;
        QLineEdit *password = nullptr;
        QLineEdit *name = nullptr;
        QPushButton *ok = nullptr; // visible
        QPushButton *hiddenOk = nullptr; // BitBtn1, the handler
        QPushButton *back = nullptr;
    };
    // Called once the form is set up; cardWidth is the card box's length.
    void wire(const Boxes &boxes, int cardWidth);
    // The card box that also takes the holder's identity-card number.
    static int numberOrIdWidth();

    CardCipher cipher() const;
    CardLookup lookup(bool byIdNumber) const;
    // The found card's number replaces what was typed; its holder fills the name box.
    void fill(const LossCard &card);
    virtual void clearBoxes();

    // Enter in a box; true when handled.
    virtual bool enterPressed(QObject *box) = 0;
    // The password box lost the focus.
    virtual void passwordLeft() { }
    // "确定" (BitBtn1).
    virtual void confirm() = 0;

    // Enter in the card box of the loss and cancellation windows.
    void findByNumberOrId();
    // "确定" of the loss and cancellation windows: check, ask, change the flag.
    void changeFlag(const std::function<Result<LossCard>(Tdbhouse &, const CardCipher &, const CardLookup &)> &check,
        const std::function<Outcome(Tdbhouse &, const QString &)> &perform);

    bool eventFilter(QObject *watched, QEvent *event) override;

    Boxes m_boxes;
};

} // namespace quorvel
