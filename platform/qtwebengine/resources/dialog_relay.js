// Runs in every frame of a page, in the page's own world, right after the bridge script and
// before any page script. It replaces alert, confirm and prompt so that a dialog holds only
// this page's renderer, never the browser: the engine is first asked, through its own prompt,
// whether this document may show a dialog now (it refuses sandboxed frames without modals and
// unloading documents, and the relay answers with a ticket), then a synchronous request to
// the relay waits for the user's answer. @DIALOG_MESSAGE@ and @RELAY_URL@ are filled in per
// page. Everything used is taken here, before a page script can replace it.
(function (dialogMessage, relayUrl) {
  'use strict';
  // A document whose scripts run again keeps its first replacements.
  if (Object.prototype.hasOwnProperty.call(window, '__veskDialogs')) {
    return;
  }
  var bindCall = Function.prototype.bind.bind(Function.prototype.call);
  var getterOf = function (prototype, name) {
    return bindCall(Object.getOwnPropertyDescriptor(prototype, name).get);
  };
  var ask = bindCall(window.prompt);
  var Request = window.XMLHttpRequest;
  var openRequest = bindCall(Request.prototype.open);
  var sendRequest = bindCall(Request.prototype.send);
  var statusOf = getterOf(Request.prototype, 'status');
  var responseOf = getterOf(Request.prototype, 'responseText');
  var hasOwn = bindCall(Object.prototype.hasOwnProperty);
  var stringify = JSON.stringify;
  var parse = JSON.parse;
  var encodeComponent = window.encodeURIComponent;
  var toText = String;

  // A missing or undefined argument reads as empty text, as the engine's own functions take it.
  function text(value) {
    return value === undefined ? '' : toText(value);
  }

  // The user's answer as {a: accepted, t: text}, or null when no dialog may be shown.
  function show(kind, message, defaultText) {
    var ticket;
    try {
      ticket = ask(window, dialogMessage, stringify({ k: kind, m: message, d: defaultText }));
    } catch (e) {
      return null;
    }
    if (typeof ticket !== 'string' || ticket === '') {
      return null;
    }
    var xhr = new Request();
    try {
      openRequest(xhr, 'GET', relayUrl + 'wait?t=' + encodeComponent(ticket), false);
      sendRequest(xhr);
    } catch (e) {
      return null;
    }
    if (statusOf(xhr) !== 200) {
      return null;
    }
    try {
      var answer = parse(responseOf(xhr));
      return answer !== null && typeof answer === 'object' ? answer : null;
    } catch (e) {
      return null;
    }
  }

  function accepted(answer) {
    return answer !== null && hasOwn(answer, 'a') && answer.a === true;
  }

  // The three keep the engine's own property attributes: an own, writable, configurable and
  // enumerable property of the window.
  window.alert = function alert(message) {
    show('alert', text(message), '');
  };
  window.confirm = function confirm(message) {
    return accepted(show('confirm', text(message), ''));
  };
  window.prompt = function prompt(message, defaultText) {
    var answer = show('prompt', text(message), text(defaultText));
    if (!accepted(answer)) {
      return null;
    }
    return typeof answer.t === 'string' ? answer.t : '';
  };
  Object.defineProperty(window, '__veskDialogs', { value: true });
})('@DIALOG_MESSAGE@', '@RELAY_URL@');
