/*
 * Looks up the right answer to the question number held in the request state.
 */
#include "fixture.h"

#include "request/questions.h"

using namespace qmx::request;

const char* FormsTest::QuestionAnswer() { return QuestionAt(state().intClc).Answer; }
