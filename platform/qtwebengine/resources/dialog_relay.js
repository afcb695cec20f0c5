// Runs in every frame of a page, in the page's own world, as part of the bridge's script (so
// that the bridge takes the engine's own prompt first) and before any page script. It replaces alert, confirm and prompt so that a dialog holds only
// this page's renderer, never the browser: the engine is first asked, through its own prompt,
// whether this document may show a dialog now (it refuses sandboxed frames without modals and
// unloading documents, and the relay answers with a ticket), then a synchronous request to
// the relay waits for the user's answer. A document that cannot reach the relay (the built-in
// pages' scheme, and other local ones, may not) keeps the engine's own dialogs.
// @DIALOG_MESSAGE@, @RELAY_URL@ and @BUILT_IN_SCHEME@ are filled in per page. Everything used
// is taken here, before a page script can replace it.
(function (dialogMessage, relayUrl, builtInScheme) {
  'use strict';
  // A document whose scripts run again keeps its first replacements.
  if (Object.prototype.hasOwnProperty.call(window, '__veskDialogs')) {
    return;
  }
  if (window.location.protocol === builtInScheme) {
    return;
  }
  var bindCall = Function.prototype.bind.bind(Function.prototype.call);
  var getterOf = function (prototype, name) {
    return bindCall(Object.getOwnPropertyDescriptor(prototype, name).get);
  };
  var ownAlert = bindCall(window.alert);
  var ownConfirm = bindCall(window.confirm);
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

  // The relay could not be reached: the engine's own dialog is shown instead.
  var unreachable = {};

  // The user's answer as {a: accepted, t: text}, null when no dialog may be shown, or
  // `unreachable`.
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
      return unreachable;
    }
    if (statusOf(xhr) !== 200) {
      return unreachable;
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
    if (show('alert', text(message), '') === unreachable) {
      ownAlert(window, text(message));
    }
  };
  window.confirm = function confirm(message) {
    var answer = show('confirm', text(message), '');
    return answer === unreachable ? ownConfirm(window, text(message)) : accepted(answer);
  };
  window.prompt = function prompt(message, defaultText) {
    var answer = show('prompt', text(message), text(defaultText));
    if (answer === unreachable) {
      return ask(window, text(message), text(defaultText));
    }
    if (!accepted(answer)) {
      return null;
    }
    return typeof answer.t === 'string' ? answer.t : '';
  };
  Object.defineProperty(window, '__veskDialogs', { value: true });
})('@DIALOG_MESSAGE@', '@RELAY_URL@', '@BUILT_IN_SCHEME@');
