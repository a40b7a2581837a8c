#pragma once
class QComboBox;

// The list a combo box drops down closes when the user clicks elsewhere, and
// the click then reaches what it was aimed at, rather than being spent on
// closing the list: the focus goes where the click lands and a button
// clicked is pressed. A click on the box itself only closes the list.
namespace PopupClickThrough {

void install(QComboBox* box);

} // namespace PopupClickThrough
