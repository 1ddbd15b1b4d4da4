// Drawing tools, randomizer and property setters of the junk editor's window.
#include "form1.h"

namespace scrap {

void Form1::pic1_MouseDown(Qt::MouseButton, double, double) {}
void Form1::pic1_MouseMove(double, double) {}
void Form1::cmdDrawDel_Click() {}
void Form1::cmdDrawEnd_Click() {}
void Form1::cmdDrawCenter_Click() {}
void Form1::cmdAutoCenter_Click() {}
void Form1::Command1_Click() {}
void Form1::Command9_Click() {}
void Form1::Text2_Change() {}
void Form1::Text3_Change() {}
void Form1::Text4_Change() {}
void Form1::Text5_Change() {}
void Form1::Command3_Click() {}
void Form1::Command5_Click() {}
void Form1::Command6_Click() {}
void Form1::Command4_Click() {}
void Form1::Command2_Click() {}
void Form1::Command7_Click() {}
void Form1::Command8_Click() {}
void Form1::Command10_Click() {}

} // namespace scrap
