#pragma once
// The project test: runs an object's check (the project's) with every
// failure collected, and presents the outcome.

class DBase;

// With show: "Project is valid" in a box, or the collected findings in the
// open test view. Without show nothing is shown and the findings are
// discarded. Answers the check's result (nonzero: valid).
int TestProject(DBase* object, int show);
