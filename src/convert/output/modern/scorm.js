// In a SCORM package, the page also tells the learning platform its score, through the SCORM 1.2
// API the platform puts into a window holding the page: a frame's parents first, then the window
// that opened it. Opened from disk there is none, and the page works alone. Runs after the page's
// own script and reads its state: the score is the one the page shows.
(function () {
  function findApi(win) {
    for (var tries = 0; win && tries < 500; tries++) {
      try {
        if (win.API) return win.API;
        if (!win.parent || win.parent === win) return null;
        win = win.parent;
      } catch (e) {
        return null; // a window of another site, which keeps its own
      }
    }
    return null;
  }
  var lms = findApi(window);
  if (!lms) {
    try {
      lms = window.opener ? findApi(window.opener) : null;
    } catch (e) {
      lms = null;
    }
  }
  if (lms && String(lms.LMSInitialize("")) === "true") {
    var begun = lms.LMSGetValue("cmi.core.lesson_status");
    if (begun === "" || begun === "not attempted") {
      lms.LMSSetValue("cmi.core.lesson_status", "incomplete");
      lms.LMSCommit("");
    }
    var reported = state.attempts;
    var finished = false;
    // Each score the pupil asks for, as a percentage as the page shows it: SCORM 1.2 platforms read
    // the raw score, and the mastery score they may set, on a scale of 0 to 100.
    buttons.check.addEventListener("click", function () {
      if (!state.locked || state.attempts === reported) return; // the unanswered questions were pointed out
      reported = state.attempts;
      var percent = Math.round((state.last.right * 100) / state.last.total);
      var mastery = parseFloat(lms.LMSGetValue("cmi.student_data.mastery_score"));
      lms.LMSSetValue("cmi.core.score.min", "0");
      lms.LMSSetValue("cmi.core.score.max", "100");
      lms.LMSSetValue("cmi.core.score.raw", String(percent));
      lms.LMSSetValue("cmi.core.lesson_status", isNaN(mastery) ? "completed" : percent >= mastery ? "passed" : "failed");
      lms.LMSCommit("");
    });
    window.addEventListener("pagehide", function () {
      if (finished) return;
      finished = true;
      lms.LMSFinish("");
    });
  }
})();
