// Runs first in every frame of a page, in the page's own world. It carries the calls of the
// registered extensions' native functions to the browser side (a synchronous request, so the
// native result is the call's result), keeps the functions a page passes to native code, runs
// them when the browser side asks (a long-poll request per frame), and reports uncaught
// exceptions and focus changes. @PAGE_TOKEN@ and @BRIDGE_URL@ are filled in per page.
(function (pageToken, bridgeUrl) {
  'use strict';
  if (Object.prototype.hasOwnProperty.call(window, '__veskNativeCall')) {
    return;
  }
  // Taken before any page script runs, so a page that replaces them does not break the bridge.
  var Request = window.XMLHttpRequest;
  var open = Request.prototype.open;
  var send = Request.prototype.send;
  var stringify = JSON.stringify;
  var parse = JSON.parse;
  var encodeComponent = window.encodeURIComponent;
  var isArray = Array.isArray;
  var isInteger = Number.isInteger;
  var defineProperty = Object.defineProperty;

  var frameToken = (function () {
    var bytes = new Uint8Array(16);
    window.crypto.getRandomValues(bytes);
    var text = '';
    for (var i = 0; i < bytes.length; i++) {
      text += (bytes[i] + 256).toString(16).slice(1);
    }
    return text;
  })();
  var isMain = (function () {
    try {
      return window.top === window;
    } catch (e) {
      return false;
    }
  })();

  var functions = new Map();
  var nextFunctionId = 1;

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
        return { t: 'd', v: isFinite(value) ? value : String(value) };
      case 'undefined':
        return { t: 'U' };
      case 'function': {
        var id = nextFunctionId++;
        functions.set(id, value);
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
    if (!data) {
      return undefined;
    }
    switch (data.t) {
      case 's':
      case 'b':
      case 'i':
      case 'u':
        return data.v;
      case 'd':
        return typeof data.v === 'string' ? Number(data.v) : data.v;
      case 'N':
        return null;
      case 'f':
        return functions.get(data.id);
      case 'a': {
        var array = [];
        (data.e || []).forEach(function (element, index) {
          array[index] = decode(element);
        });
        return array;
      }
      case 'o': {
        var object = {};
        (data.p || []).forEach(function (property) {
          var attributes = property[1];
          defineProperty(object, property[0], {
            value: decode(property[2]),
            writable: (attributes & 1) === 0,
            enumerable: (attributes & 2) === 0,
            configurable: (attributes & 4) === 0
          });
        });
        return object;
      }
      default:
        return undefined;
    }
  }

  function address(kind, fields) {
    var query = 'p=' + pageToken + '&f=' + frameToken + '&m=' + (isMain ? 1 : 0) +
        '&u=' + encodeComponent(location.href);
    for (var key in fields) {
      query += '&' + key + '=' + encodeComponent(fields[key]);
    }
    return bridgeUrl + kind + '?' + query;
  }

  function request(kind, fields, synchronous) {
    var xhr = new Request();
    open.call(xhr, 'GET', address(kind, fields), !synchronous);
    return xhr;
  }

  function runActions(actions) {
    actions.forEach(function (action) {
      if (action.d) {
        functions.delete(action.d);
        return;
      }
      if (typeof action.j === 'string') {
        try {
          (0, eval)(action.j);
        } catch (e) {
          console.error(e);
        }
        return;
      }
      var target = functions.get(action.c);
      if (typeof target !== 'function') {
        return;
      }
      try {
        target.apply(undefined, (action.a || []).map(decode));
      } catch (e) {
        console.error(e);
      }
    });
  }

  var polling = false;
  function poll() {
    var xhr = request('poll', {}, false);
    xhr.onload = function () {
      if (xhr.status !== 200) {
        polling = false;
        return;
      }
      var actions = [];
      try {
        actions = parse(xhr.responseText);
      } catch (e) {
        actions = [];
      }
      poll();
      runActions(actions);
    };
    xhr.onerror = function () {
      polling = false;
    };
    send.call(xhr);
  }

  function nativeCall(extension, name, args) {
    var encoded = [];
    for (var i = 0; i < args.length; i++) {
      encoded.push(encode(args[i]));
    }
    var xhr = request('call', { x: extension, n: name, a: stringify(encoded) }, true);
    try {
      send.call(xhr);
    } catch (e) {
      // The browser side refused the request (a page it does not serve): nothing was called.
      return undefined;
    }
    if (!polling) {
      polling = true;
      poll();
    }
    var reply = xhr.status === 200 ? parse(xhr.responseText) : {};
    if (typeof reply.e === 'string') {
      throw new Error(reply.e);
    }
    return decode(reply.r);
  }

  function report(kind, data) {
    send.call(request('event', { k: kind, d: stringify(data) }, false));
  }

  window.addEventListener('error', function (event) {
    var stack = [];
    var error = event.error;
    if (error && typeof error.stack === 'string') {
      error.stack.split('\n').forEach(function (line) {
        var trimmed = line.trim();
        if (trimmed.indexOf('at ') === 0) {
          stack.push(trimmed.slice(3));
        }
      });
    }
    report('exception', {
      resource: event.filename || '',
      line: event.lineno || 0,
      stack: stack,
      description: event.message || ''
    });
  });
  document.addEventListener('focusin', function () {
    report('focus', {});
  }, true);

  defineProperty(window, '__veskNativeCall', { value: nativeCall });
})('@PAGE_TOKEN@', '@BRIDGE_URL@');
