#include "passage_search/ui/forms.h"

namespace marlowick {

TForm1 *Form1 = nullptr;
TForm2 *Form2 = nullptr;
TForm4 *Form4 = nullptr;
TForm6 *Form6 = nullptr;
TForm8 *Form8 = nullptr;
TForm9 *Form9 = nullptr;
TForm10 *Form10 = nullptr;
TSelectFilesFromDir *SelectFilesFromDir = nullptr;
common::AboutBox *AboutBox = nullptr;

}  // namespace marlowick
