// Runs first in every frame of a page, in the page's own world. It carries the calls of the
// registered extensions' native functions to the browser side (a prompt, which the browser side
// answers at once without a dialog, so the native result is the call's result), keeps the functions a page passes to native code, runs
// them when the browser side asks (a long-poll request per frame), and reports uncaught
// exceptions and focus changes. @PAGE_TOKEN@, @BRIDGE_URL@ and @BUILT_IN_SCHEME@ are filled in
// per page.
//
// Only documents of the built-in pages may reach the bridge (the engine refuses it to any other
// document), and the browser side issues a document token only to them, on their first native
// call: in other documents the page objects stay, but their calls do nothing. Both tokens
// travel in a request header or a call's prompt message, never in an address, so
// nothing a page can read (resource timing, errors, addresses) carries them. Every function
// the transport uses is taken here, before any page script runs: a page that replaces globals
// or prototypes later never sees a request of the bridge.
(function (pageToken, bridgeUrl, builtInScheme) {
  'use strict';
  if (Object.prototype.hasOwnProperty.call(window, '__veskNativeCall')) {
    return;
  }
  // bindCall(f)(self, a, b) calls f with `self` as this, without looking anything up.
  var bindCall = Function.prototype.bind.bind(Function.prototype.call);
  var getterOf = function (prototype, name) {
    return bindCall(Object.getOwnPropertyDescriptor(prototype, name).get);
  };
  var Request = window.XMLHttpRequest;
  var openRequest = bindCall(Request.prototype.open);
  var sendRequest = bindCall(Request.prototype.send);
  var setHeader = bindCall(Request.prototype.setRequestHeader);
  var ask = bindCall(window.prompt);
  var statusOf = getterOf(Request.prototype, 'status');
  var responseOf = getterOf(Request.prototype, 'responseText');
  var listen = bindCall(EventTarget.prototype.addEventListener);
  var hasOwn = bindCall(Object.prototype.hasOwnProperty);
  var stringify = JSON.stringify;
  var parse = JSON.parse;
  var encodeComponent = window.encodeURIComponent;
  var isArray = Array.isArray;
  var isInteger = Number.isInteger;
  var isFiniteNumber = Number.isFinite;
  var toText = String;
  var toNumber = Number;
  var defineProperty = Object.defineProperty;
  var applyFunction = Reflect.apply;
  var globalEval = window.eval;
  var logError = Function.prototype.bind.call(console.error, console);
  var Functions = Map;
  var functionSet = bindCall(Map.prototype.set);
  var functionGet = bindCall(Map.prototype.get);
  var functionDelete = bindCall(Map.prototype.delete);
  var splitText = bindCall(String.prototype.split);
  var trimText = bindCall(String.prototype.trim);
  var textIndexOf = bindCall(String.prototype.indexOf);
  var sliceText = bindCall(String.prototype.slice);
  // The location object and its address are unforgeable: a page cannot replace them.
  var here = window.location;
  var builtIn = here.protocol === builtInScheme;

  var isMain = (function () {
    try {
      return window.top === window;
    } catch (e) {
      return false;
    }
  })();

  // Issued by the browser side on the first native call; stays empty for any other document.
  var documentToken = '';
  var refused = !builtIn;
  var functions = new Functions();
  var nextFunctionId = 1;

  function own(object, name) {
    return object !== null && typeof object === 'object' && hasOwn(object, name) ?
        object[name] : undefined;
  }

  function encode(value) {
    switch (typeof value) {
      case 'string':
        return { t: 's', v: value };
      case 'boolean':
        return { t: 'b', v: value };
      case 'number':
        if (isInteger(value) && value >= -2147483648 && value <= 2147483647) {
          return { t: 'i', v: value };
        }
        if (isInteger(value) && value >= 0 && value <= 4294967295) {
          return { t: 'u', v: value };
        }
        // JSON has no NaN or infinities: those travel as text.
        return { t: 'd', v: isFiniteNumber(value) ? value : toText(value) };
      case 'undefined':
        return { t: 'U' };
      case 'function': {
        var id = nextFunctionId++;
        functionSet(functions, id, value);
        return { t: 'f', id: id };
      }
      default:
        if (value === null) {
          return { t: 'N' };
        }
        if (isArray(value)) {
          return { t: 'a', n: value.length };
        }
        return { t: 'o' };
    }
  }

  function decode(data) {
    switch (own(data, 't')) {
      case 's':
      case 'b':
      case 'i':
      case 'u':
        return own(data, 'v');
      case 'd': {
        var number = own(data, 'v');
        return typeof number === 'string' ? toNumber(number) : number;
      }
      case 'N':
        return null;
      case 'f':
        return functionGet(functions, own(data, 'id'));
      case 'a': {
        var array = [];
        var elements = own(data, 'e') || [];
        for (var i = 0; i < elements.length; i++) {
          array[i] = decode(elements[i]);
        }
        return array;
      }
      case 'o': {
        var object = {};
        var properties = own(data, 'p') || [];
        for (var j = 0; j < properties.length; j++) {
          var property = properties[j];
          var attributes = property[1];
          defineProperty(object, property[0], {
            value: decode(property[2]),
            writable: (attributes & 1) === 0,
            enumerable: (attributes & 2) === 0,
            configurable: (attributes & 4) === 0
          });
        }
        return object;
      }
      default:
        return undefined;
    }
  }

  // `fields` is a list of [name, value] pairs.
  function request(kind, fields, synchronous) {
    var query = 'm=' + (isMain ? 1 : 0) + '&u=' + encodeComponent(here.href);
    for (var i = 0; i < fields.length; i++) {
      query += '&' + fields[i][0] + '=' + encodeComponent(fields[i][1]);
    }
    var xhr = new Request();
    openRequest(xhr, 'GET', bridgeUrl + kind + '?' + query, !synchronous);
    setHeader(xhr, 'Accept', credentials());
    return xhr;
  }

  function credentials() {
    return 'application/x-vesk-bridge; p=' + pageToken + '; d=' + documentToken;
  }

  // The browser side's answer to a native call, or null when it refused it.
  function call(extension, name, encoded) {
    var answer;
    try {
      answer = ask(window, credentials(), stringify({ x: extension, n: name, a: encoded }));
    } catch (e) {
      return null;
    }
    if (typeof answer !== 'string') {
      return null;
    }
    try {
      return parse(answer);
    } catch (e) {
      return null;
    }
  }

  // A synchronous request's reply, or null when the browser side refused it.
  function exchange(kind, fields) {
    var xhr = request(kind, fields, true);
    try {
      sendRequest(xhr);
    } catch (e) {
      return null;
    }
    if (statusOf(xhr) !== 200) {
      return null;
    }
    try {
      return parse(responseOf(xhr));
    } catch (e) {
      return null;
    }
  }

  function runActions(actions) {
    for (var i = 0; i < actions.length; i++) {
      var action = actions[i];
      var dropped = own(action, 'd');
      if (dropped) {
        functionDelete(functions, dropped);
        continue;
      }
      var code = own(action, 'j');
      if (typeof code === 'string') {
        try {
          globalEval(code);
        } catch (e) {
          logError(e);
        }
        continue;
      }
      var target = functionGet(functions, own(action, 'c'));
      if (typeof target !== 'function') {
        continue;
      }
      var encoded = own(action, 'a') || [];
      var args = [];
      for (var j = 0; j < encoded.length; j++) {
        args[j] = decode(encoded[j]);
      }
      try {
        applyFunction(target, undefined, args);
      } catch (e) {
        logError(e);
      }
    }
  }

  var polling = false;
  function poll() {
    var xhr = request('poll', [], false);
    listen(xhr, 'load', function () {
      if (statusOf(xhr) !== 200) {
        polling = false;
        return;
      }
      var actions = [];
      try {
        actions = parse(responseOf(xhr));
      } catch (e) {
        actions = [];
      }
      poll();
      runActions(isArray(actions) ? actions : []);
    });
    listen(xhr, 'error', function () {
      polling = false;
    });
    sendRequest(xhr);
  }

  function nativeCall(extension, name, args) {
    if (!documentToken && !refused) {
      var issued = own(exchange('open', []), 'd');
      documentToken = typeof issued === 'string' ? issued : '';
      refused = !documentToken;
    }
    // Not a document of the built-in pages: nothing is called.
    if (!documentToken) {
      return undefined;
    }
    var encoded = [];
    for (var i = 0; i < args.length; i++) {
      encoded[i] = encode(args[i]);
    }
    var reply = call(extension, name, encoded);
    if (reply === null) {
      return undefined;
    }
    if (!polling) {
      polling = true;
      poll();
    }
    var exception = own(reply, 'e');
    if (typeof exception === 'string') {
      throw new Error(exception);
    }
    return decode(own(reply, 'r'));
  }

  function report(kind, data) {
    if (!builtIn) {
      return;
    }
    sendRequest(request('event', [['k', kind], ['d', stringify(data)]], false));
  }

  listen(window, 'error', function (event) {
    var stack = [];
    var error = event.error;
    if (error && typeof error.stack === 'string') {
      var lines = splitText(error.stack, '\n');
      for (var i = 0; i < lines.length; i++) {
        var trimmed = trimText(lines[i]);
        if (textIndexOf(trimmed, 'at ') === 0) {
          stack[stack.length] = sliceText(trimmed, 3);
        }
      }
    }
    report('exception', {
      resource: event.filename || '',
      line: event.lineno || 0,
      stack: stack,
      description: event.message || ''
    });
  });
  listen(document, 'focusin', function () {
    report('focus', {});
  }, true);

  defineProperty(window, '__veskNativeCall', { value: nativeCall });
})('@PAGE_TOKEN@', '@BRIDGE_URL@', '@BUILT_IN_SCHEME@');
