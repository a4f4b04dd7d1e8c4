#include "fixture.h"

#include "request/questions.h"

const char* FormsTest::QuestionAnswer() { return QuestionAt(state().intClc).Answer; }
