#pragma once
// The link commands a page address may carry, as the tests and the fuzzer expect the view to
// know them: written out here on their own, not taken from the view, so that a command the
// view loses or misnames shows.

namespace testsupport {

struct LinkVocabularyRow {
  const char* Text;  // what the address holds
  const char* Type;  // what the view reports
  bool Argument;     // a name follows, up to the first "]"
  bool Trimmed;      // and the view trims it
};

// In the order the view looks for them.
inline constexpr LinkVocabularyRow kLinkVocabulary[] = {
    {"#[Changed]", "Changed", false, false},
    {"#[ChangeVariantOfTest]", "ChangeVariantOfTest", false, false},
    {"#[Lesson_", "Lesson", true, true},
    {"#[LessonPart_", "LessonPart", true, true},
    {"#[ResumeAsLessonPart]", "ResumeAsLessonPart", false, false},
    {"#[TestAsLessonPart]", "TestAsLessonPart", false, false},
    {"#[Statistics_", "Statistics", true, true},
    {"#[Media_", "Media", true, false},
    {"#[SoundIntro_", "SoundIntro", true, false},
    {"#[MediaAVI_", "MediaAVI", true, false},
    {"#[MediaSWF_", "MediaSWF", true, false},
    {"#[ZC_", "ZC", true, false},
    {"#[Glossary_", "Glossary", true, false},
    {"#[Spravka_", "Spravka", true, false},
    {"#[law_", "Law", true, false},
    {"#[TestResult_", "TestResult", true, false},
    {"#[GotoNextLessonPart]", "GotoNextLessonPart", false, false},
    {"#[PeriodicalTM]", "PeriodicalTM", false, false},
    {"#[KELDUSIN]", "KELDUSIN", false, false},
};

}  // namespace testsupport
