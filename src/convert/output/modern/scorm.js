// In a SCORM package, the page also tells the learning platform its score, through the SCORM 1.2
// API the platform puts into a window holding the page: a frame's parents first, then the window
// that opened it. Opened from disk there is none, and the page works alone. Runs after the page's
// own script, which hands it one object (`page`): the score is the one the page shows. The platform
// also keeps the pupil's turn (answers, attempts, scores, the order of the answers) in
// cmi.suspend_data, so that the next launch, on any computer, goes on from it; the browser's own
// storage, which another pupil of the same computer would share, gives way to it.
(function (page) {
  // SCORM 1.2 keeps at most 4,096 characters: beyond them the order of the answers goes first (the
  // next launch shuffles anew), then the answers from the last question back, then the name; the
  // attempts and scores always stay.
  var MaxKept = 4096;
  function suspendData(text) {
    if (text.length <= MaxKept) return text;
    var kept = JSON.parse(text);
    kept.order = null;
    var numbers = Object.keys(kept.answers).sort(function (a, b) { return Number(b) - Number(a); });
    while ((text = JSON.stringify(kept)).length > MaxKept && numbers.length > 0) delete kept.answers[numbers.shift()];
    if (text.length > MaxKept) kept.name = "";
    return JSON.stringify(kept);
  }
  // "0001:02:03.40": SCORM 1.2's span of time, hours of up to four digits.
  function timespan(ms) {
    var cs = Math.min(Math.round(ms / 10), 9999 * 360000 + 359999);
    var pad = function (n, digits) { return ("000" + n).slice(-digits); };
    return pad(Math.floor(cs / 360000), 4) + ":" + pad(Math.floor(cs / 6000) % 60, 2) + ":" +
      pad(Math.floor(cs / 100) % 60, 2) + "." + pad(cs % 100, 2);
  }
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
    var launched = Date.now();
    var kept = null;
    try {
      kept = JSON.parse(lms.LMSGetValue("cmi.suspend_data") || "{}");
    } catch (e) {
      kept = {}; // a turn the page cannot read: a fresh one
    }
    page.resume(kept);
    // Unfinished until a score is shown: "suspend" asks the platform to resume the turn next time.
    page.onSave(function (text, state) {
      lms.LMSSetValue("cmi.suspend_data", suspendData(text));
      lms.LMSSetValue("cmi.core.exit", state.locked ? "" : "suspend");
    });
    page.save();
    var begun = lms.LMSGetValue("cmi.core.lesson_status");
    if (begun === "" || begun === "not attempted") {
      lms.LMSSetValue("cmi.core.lesson_status", "incomplete");
      lms.LMSCommit("");
    }
    var finished = false;
    // Each score the pupil asks for, as a percentage as the page shows it: SCORM 1.2 platforms read
    // the raw score, and the mastery score they may set, on a scale of 0 to 100.
    page.onScore(function (state) {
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
      lms.LMSSetValue("cmi.core.session_time", timespan(Date.now() - launched));
      lms.LMSFinish("");
    });
  }
})(page);
