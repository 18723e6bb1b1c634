// GameTableItemList: one row of the table list: the configured table's values, their labels and its button.
#pragma once

#include <string>

#include "client/platform/button.h"
#include "client/platform/component.h"
#include "client/platform/event.h"
#include "client/platform/object.h"
#include "client/platform/text.h"

namespace ludo {

class GameTableItemList : public Component {
 public:
  Weak<Text> idText, sizeText, entryText, winningText, commissionText, pormoText, tableNum;
  Weak<Button> button;

  // Raised by OnClickTable with the row pressed.
  static inline Event<GameTableItemList&> OnGameSelected;

  // Each setter keeps the value as received and writes its label (prefix + value) when the row has it;
  // type, mainAmount, promoAmount and canPlay have no label.
  const std::string& id() const { return id_; }
  void id(std::string value);
  const std::string& size() const { return size_; }
  void size(std::string value);
  const std::string& type() const { return type_; }
  void type(std::string value) { type_ = std::move(value); }
  const std::string& entry() const { return entry_; }
  void entry(std::string value);
  const std::string& winning() const { return winning_; }
  void winning(std::string value);
  const std::string& commission() const { return commission_; }
  void commission(std::string value);
  const std::string& promoPerentage() const { return promoPerentage_; }
  void promoPerentage(std::string value);
  const std::string& mainAmount() const { return mainAmount_; }
  void mainAmount(std::string value) { mainAmount_ = std::move(value); }
  const std::string& promoAmount() const { return promoAmount_; }
  void promoAmount(std::string value) { promoAmount_ = std::move(value); }
  int SNo() const { return SNo_; }
  void SNo(int value);
  bool canPlay() const { return canPlay_; }
  void canPlay(bool value) { canPlay_ = value; }

  void OnClickTable() { OnGameSelected.Invoke(*this); }

  void OnEnable() override;
  void OnDisable() override;

  static void ResetClassState() { OnGameSelected.Clear(); }

 private:
  std::string id_, size_, type_, entry_, winning_, commission_, promoPerentage_, mainAmount_, promoAmount_;
  int SNo_ = 0;
  bool canPlay_ = false;
  SubscriptionId buttonBinding_ = 0;
};

}  // namespace ludo
